# Compiles a one-line file with exactly the command the build uses for one source of a layer, and
# checks that the include it holds is found (EXPECT=found) or not (EXPECT=missing).
#
#   cmake -DCOMMANDS=<build>/compile_commands.json -DSOURCE=<a .cpp of the layer>
#         -DINCLUDE=kit/tween.h [-DANGLE=ON] -DEXPECT=found|missing -DWORK=<folder>
#         -P tests/layers/include_probe.cmake
#
# A "missing" probe passes only when the compiler stops because that very include names no file
# it can see, not for any other reason.
#
# Also run as -DSCAN=<src folder>: fails when an include in src/ steps out of its folder with
# "../" (which would get past the include roots).

if(SCAN)
  file(GLOB_RECURSE files "${SCAN}/*.h" "${SCAN}/*.cpp")
  set(found)
  foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\.")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH rel "${SCAN}/.." "${file}")
      string(STRIP "${line}" line)
      list(APPEND found "${rel}: ${line}")
    endforeach()
  endforeach()
  if(found)
    list(JOIN found "\n  " found)
    message(FATAL_ERROR "includes that step out of their folder with \"../\" (write them from src/):\n  ${found}")
  endif()
  return()
endif()

foreach(var COMMANDS SOURCE INCLUDE EXPECT WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "include probe: ${var} is not set")
  endif()
endforeach()
if(NOT EXPECT MATCHES "^(found|missing)$")
  message(FATAL_ERROR "include probe: EXPECT is '${EXPECT}', not found or missing")
endif()
if(NOT EXISTS "${COMMANDS}")
  message(FATAL_ERROR "include probe: ${COMMANDS} does not exist")
endif()

# The build's own command for SOURCE.
file(READ "${COMMANDS}" commands)
string(JSON count LENGTH "${commands}")
set(command)
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON file GET "${commands}" ${i} file)
    if(file STREQUAL SOURCE)
      string(JSON command GET "${commands}" ${i} command)
      string(JSON directory GET "${commands}" ${i} directory)
      break()
    endif()
  endforeach()
endif()
if(NOT command)
  message(FATAL_ERROR "include probe: ${COMMANDS} has no command for ${SOURCE}")
endif()

# The probe: the same command with the probe file in place of SOURCE, checked but not compiled to
# an object. The probe lies in a folder of its own, so nothing beside it can answer the include.
string(MAKE_C_IDENTIFIER "${INCLUDE}" probe_name)
set(probe_dir "${WORK}/${probe_name}")
file(REMOVE_RECURSE "${probe_dir}")
file(MAKE_DIRECTORY "${probe_dir}")
set(probe "${probe_dir}/probe.cpp")
if(ANGLE)
  file(WRITE "${probe}" "#include <${INCLUDE}>\n")
else()
  file(WRITE "${probe}" "#include \"${INCLUDE}\"\n")
endif()

separate_arguments(args UNIX_COMMAND "${command}")
set(probe_args)
set(skip_next FALSE)
set(replaced FALSE)
foreach(arg IN LISTS args)
  if(skip_next)
    set(skip_next FALSE)
  elseif(arg STREQUAL "-o")
    set(skip_next TRUE)
  elseif(arg STREQUAL SOURCE)
    list(APPEND probe_args "${probe}")
    set(replaced TRUE)
  else()
    list(APPEND probe_args "${arg}")
  endif()
endforeach()
if(NOT replaced)
  message(FATAL_ERROR "include probe: the command for ${SOURCE} does not name it: ${command}")
endif()
list(APPEND probe_args -fsyntax-only)

execute_process(COMMAND ${probe_args} WORKING_DIRECTORY "${directory}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE "${probe_dir}")

string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" include_re "${INCLUDE}")
if(EXPECT STREQUAL "found")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${INCLUDE} should compile in the setting of ${SOURCE}, but:\n${err}${out}")
  endif()
  message(STATUS "${INCLUDE} is seen from ${SOURCE}")
else()
  if(rc EQUAL 0)
    message(FATAL_ERROR "${INCLUDE} compiled in the setting of ${SOURCE}: its layer must not see it")
  endif()
  # GCC: "kit/tween.h: No such file or directory"; clang: "'kit/tween.h' file not found".
  if(NOT err MATCHES "${include_re}'?:? (No such file or directory|file not found)")
    message(FATAL_ERROR "the probe of ${INCLUDE} from ${SOURCE} failed, but not for want of the header:\n${err}${out}")
  endif()
  message(STATUS "${INCLUDE} is out of sight from ${SOURCE}")
endif()
