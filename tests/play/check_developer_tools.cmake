# Scans the symbols that FILES (a "|"-separated list of objects or libraries) define for the
# developer tools. EXPECT_TOOLS true: at least one must be there (the scan itself works);
# false: none may be.
string(REPLACE "|" ";" files "${FILES}")
execute_process(COMMAND ${NM} -C --defined-only ${files} OUTPUT_VARIABLE symbols ERROR_VARIABLE errors
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed: ${errors}")
endif()
string(REGEX MATCHALL "[^\n]*(ScreenCheck::|PopupCheat::|ScreenLogin::|devtools::|LoadLevelCheat)[^\n]*" found "${symbols}")
if(EXPECT_TOOLS AND NOT found)
  message(FATAL_ERROR "no developer tool symbol found: the scan does not see them")
elseif(NOT EXPECT_TOOLS AND found)
  list(JOIN found "\n" lines)
  message(FATAL_ERROR "developer tools in a build without them:\n${lines}")
endif()
message(STATUS "developer tool symbols as expected (${EXPECT_TOOLS})")
