# The release, as the top entry of debian/changelog names it: its version and
# its date (YYYY-MM-DD, in the entry's own time zone), which the manual page
# and the AppStream metadata show. Included by packaging.cmake; run as a
# script (cmake -DCHANGELOG=<file> -DVERSION=<version> -P changelog.cmake) it
# is the test that the changelog's version is the project's.

function(casebench_read_changelog file versionVar dateVar)
  file(STRINGS ${file} first LIMIT_COUNT 1)
  if(NOT first MATCHES "^casebench \\(([^)]+)\\)")
    message(FATAL_ERROR "${file}: the first line names no version of casebench: ${first}")
  endif()
  set(version ${CMAKE_MATCH_1})
  file(STRINGS ${file} trailers REGEX "^ -- ")
  list(GET trailers 0 trailer)
  if(NOT trailer MATCHES ">  ([A-Z][a-z][a-z], )?([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "${file}: the top entry's last line has no date: ${trailer}")
  endif()
  math(EXPR day "${CMAKE_MATCH_2}")
  set(year ${CMAKE_MATCH_4})
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(FIND months ${CMAKE_MATCH_3} month)
  if(month LESS 0)
    message(FATAL_ERROR "${file}: no such month: ${CMAKE_MATCH_3}")
  endif()
  math(EXPR month "${month} + 1")
  foreach(part day month)
    if(${part} LESS 10)
      string(PREPEND ${part} 0)
    endif()
  endforeach()
  set(${versionVar} ${version} PARENT_SCOPE)
  set(${dateVar} ${year}-${month}-${day} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  casebench_read_changelog(${CHANGELOG} version date)
  if(NOT version STREQUAL VERSION)
    message(FATAL_ERROR "debian/changelog's top entry is version ${version}, the project's is "
      "${VERSION}: give the release an entry at its top")
  endif()
  message(STATUS "debian/changelog: version ${version} of ${date}, the project's")
endif()
