# cmake -DROOT=<folder> -P wallclock.cmake: fails, naming file and line, when a source file under
# ROOT outside ROOT/platform reads the time or a seed past the runtime's clock (plat::Clock): the
# wall clock through Qt, the C++ clocks or the C library, a timer that measures on its own, or a
# random source seeded elsewhere. Such a read escapes the virtual clock, so no test can steer it.
# What a line says after "//" is a comment and not looked at.
include("${CMAKE_CURRENT_LIST_DIR}/sourcelines.cmake")
if(NOT IS_DIRECTORY "${ROOT}")
    message(FATAL_ERROR "wallclock: ROOT '${ROOT}' is not a folder")
endif()
set(reads
    "QDateTime::current"
    "QDate::currentDate"
    "QTime::currentTime"
    "(system|steady|high_resolution)_clock"
    "QElapsedTimer"
    "QDeadlineTimer"
    "(^|[^A-Za-z0-9_.>])(std::|::)?time[(][ \t]*(nullptr|NULL|0|&)"
    "gettimeofday|clock_gettime"
    "random_device"
    "QRandomGenerator::(global|system|securelySeeded)")
list(JOIN reads "|" pattern)
file(GLOB_RECURSE files LIST_DIRECTORIES false "${ROOT}/*.h" "${ROOT}/*.cpp")
list(SORT files)
set(found "")
foreach(path ${files})
    file(RELATIVE_PATH name "${ROOT}" "${path}")
    if(name MATCHES "^platform/")
        continue()
    endif()
    ksxt_source_lines("${path}" lines)
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        string(REGEX REPLACE "//.*$" "" code "${line}")
        if(code MATCHES "${pattern}")
            string(APPEND found "${name}:${number}: ${line}\n")
        endif()
    endforeach()
endforeach()
if(found)
    message(FATAL_ERROR "time read past the runtime's clock; take it from plat::Clock "
        "(Runtime::clock(), AppState::localNow) instead:\n${found}")
endif()
