# cmake -DROOT=<folder> -P wallclock.cmake: fails, naming file and line, when a source file under
# ROOT outside ROOT/platform reads the time or a seed past the runtime's clock (plat::Clock): the
# wall clock through Qt, the C++ clocks or the C library, a timer that measures on its own, or a
# random source seeded elsewhere. Such a read escapes the virtual clock, so no test can steer it.
# What a line says after "//" is a comment and not looked at.
include("${CMAKE_CURRENT_LIST_DIR}/sourcelines.cmake")
if(NOT IS_DIRECTORY "${ROOT}")
    message(FATAL_ERROR "wallclock: ROOT '${ROOT}' is not a folder")
endif()
# One entry a kind of read; the probe of tests/CMakeLists.txt holds a line for each, and each line
# is caught by its entry alone, so an entry dropped from here fails the probe.
set(reads
    # Qt's wall clock.
    "QDateTime::current"
    "QDate::currentDate"
    "QTime::currentTime"
    # The C++ clocks.
    "(system|steady|high_resolution|utc|tai|gps|file)_clock"
    # Qt's timers that measure on their own.
    "QElapsedTimer"
    "QDeadlineTimer"
    # The C library's clocks. A bare clock() cannot be told from an accessor of that name (the
    # program's own clock()); its CLOCKS_PER_SEC, which gives its ticks a meaning, can.
    "(^|[^A-Za-z0-9_.>])(std::|::)?time[(][ \t]*(nullptr|NULL|0|&)"
    "gettimeofday"
    "clock_gettime"
    "timespec_get"
    "(^|[^A-Za-z0-9_.>:])(std)?::clock[ \t]*[(]"
    "CLOCKS_PER_SEC"
    # Random sources seeded past the program's clock.
    "random_device"
    "QRandomGenerator::global"
    "QRandomGenerator64::global"
    "QRandomGenerator(64)?::(system|securelySeeded)")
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
