# Writes the build facts header (cmake -P, at every build): a commit made after configuring
# must show in the version text. The header is only rewritten when a fact changed.
execute_process(COMMAND git rev-parse --short=8 HEAD
    WORKING_DIRECTORY ${SOURCE_DIR}
    OUTPUT_VARIABLE TONVIK_REVISION OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT TONVIK_REVISION)
    set(TONVIK_REVISION "unknown")
endif()
string(TIMESTAMP TONVIK_BUILD_DATE "%Y-%m-%d")
configure_file(${SOURCE_DIR}/cmake/TonvikBuildInfo.h.in ${OUTPUT} @ONLY)
