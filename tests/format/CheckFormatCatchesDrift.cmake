# The format check names a drifted file and fails, and passes a tree that
# follows the style: a scratch copy of .clang-format beside one file laid out
# by it and one that is not.
# Run as: cmake -DSOURCE_DIR=<repository> -DSCRATCH=<folder> -P CheckFormatCatchesDrift.cmake
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/src")
file(COPY "${SOURCE_DIR}/.clang-format" DESTINATION "${SCRATCH}")
file(WRITE "${SCRATCH}/src/Kept.cpp" "int kept(int value)\n{\n    return value + 1;\n}\n")
set(check "${SOURCE_DIR}/tools/format/check-format.sh")

execute_process(COMMAND sh "${check}" "${SCRATCH}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "a tree that follows the style failed (${status}):\n${out}")
endif()

file(WRITE "${SCRATCH}/src/Drifted.cpp" "int drifted(int value) {\n  return value+1; }\n")
execute_process(COMMAND sh "${check}" "${SCRATCH}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "a drifted file gave status ${status}, not 1:\n${out}")
endif()
if(NOT out MATCHES "src/Drifted.cpp does not follow" OR out MATCHES "Kept.cpp")
  message(FATAL_ERROR "the report does not name exactly the drifted file:\n${out}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
