# The version text of the program, its Windows version resource and its packages is the project's
# version, set once in project().
configure_file(${PROJECT_SOURCE_DIR}/app/version.h.in ${PROJECT_BINARY_DIR}/generated/app/version.h @ONLY)
target_include_directories(tovrik_core PUBLIC ${PROJECT_BINARY_DIR}/generated)
