# Installs the npm packages pinned by `<source>/package-lock.json` into `<into>` with `npm ci`, its
# install scripts not run, when the build folder is configured; `what` names them in the messages.
# They are installed again only when the lock file differs from the one last installed.
find_program(TOVRIK_NPM npm REQUIRED)

function(tovrik_npm_ci source into what)
  configure_file(${source}/package.json ${into}/package.json COPYONLY)
  configure_file(${source}/package-lock.json ${into}/package-lock.json COPYONLY)
  set(installed_lock ${into}/installed-lock.json)
  file(SHA256 ${into}/package-lock.json wanted_lock)
  set(have_lock "")
  if(EXISTS ${installed_lock})
    file(SHA256 ${installed_lock} have_lock)
  endif()
  if(NOT have_lock STREQUAL wanted_lock)
    message(STATUS "Installing ${what} with npm ci into ${into}")
    execute_process(
      COMMAND ${TOVRIK_NPM} ci --ignore-scripts --no-audit --no-fund --prefer-offline
      WORKING_DIRECTORY ${into}
      RESULT_VARIABLE npm_result)
    if(NOT npm_result EQUAL 0)
      message(FATAL_ERROR "npm ci could not install ${what}: the registry cannot be reached and npm's "
                          "cache holds no copy of the packages")
    endif()
    file(COPY_FILE ${into}/package-lock.json ${installed_lock})
  endif()
endfunction()
