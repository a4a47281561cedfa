#pragma once
// Scene components the tweeners can drive that the engine layer does not have yet: a light
// (intensity and colour; switched with the component's enabled flag) and a renderer that draws
// with a material. Nothing is lit or drawn headless; they hold the values a renderer would use.

#include <memory>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/graphic.hpp"

class Light : public eng::Component {
public:
    float intensity = 1;
    eng::Color color = eng::Color::White();
};

class Renderer : public eng::Component {
public:
    /// The material drawn with; none draws nothing.
    std::shared_ptr<eng::Material> material;
};
