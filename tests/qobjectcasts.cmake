# cmake -DROOT=<folder> -P qobjectcasts.cmake: fails, naming file and line, when a class handed
# to findChild, findChildren or qobject_cast in the sources under ROOT (its src, app, tests, tools
# and bench folders) is not a class with Q_OBJECT first in its body, nor one of Qt's. Each of them
# tells a class by its meta-object; a class without Q_OBJECT has its base's, so every object of
# the base passes for one of it (findChildren has no check of its own: a QLabel was taken for a
# watch, read past its end and could have been deleted as one).
# What a line says after "//" is a comment and not looked at.
include("${CMAKE_CURRENT_LIST_DIR}/sourcelines.cmake")
if(NOT IS_DIRECTORY "${ROOT}")
    message(FATAL_ERROR "qobjectcasts: ROOT '${ROOT}' is not a folder")
endif()
set(files "")
foreach(folder src app tests tools bench)
    file(GLOB_RECURSE found LIST_DIRECTORIES false "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
    list(APPEND files ${found})
endforeach()
list(SORT files)

# Every use: the class's own name (namespaces and const taken off), and where it is.
set(cast "(findChildren|findChild|qobject_cast)[ \t]*<[ \t]*(const[ \t]+)?[A-Za-z_][A-Za-z0-9_:]*")
set(names "")
foreach(path ${files})
    file(RELATIVE_PATH file "${ROOT}" "${path}")
    ksxt_source_lines("${path}" lines)
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        string(REGEX REPLACE "//.*$" "" code "${line}")
        string(REGEX MATCHALL "${cast}" uses "${code}")
        foreach(use IN LISTS uses)
            string(REGEX REPLACE "^.*<[ \t]*(const[ \t]+)?" "" name "${use}")
            string(REGEX REPLACE "^.*::" "" name "${name}")
            list(APPEND names ${name})
            string(MAKE_C_IDENTIFIER "${name}" key)
            string(REPLACE "<semicolon>" ";" shown "${line}")
            string(APPEND uses_of_${key} "${file}:${number}: ${shown}\n")
        endforeach()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES names)

# Each class's definitions: "class Name ... {" or "struct Name ... {", with and without Q_OBJECT
# first in the body.
foreach(path ${files})
    file(READ "${path}" text)
    string(REPLACE ";" "@" text "${text}")
    string(REPLACE "[" "(" text "${text}")
    string(REPLACE "]" ")" text "${text}")
    file(RELATIVE_PATH file "${ROOT}" "${path}")
    foreach(name IN LISTS names)
        string(MAKE_C_IDENTIFIER "${name}" key)
        set(head "(class|struct)[ \t\r\n]+${name}[ \t\r\n]*(final[ \t\r\n]*)?(:[^@{]*)?{")
        string(REGEX MATCHALL "${head}" all "${text}")
        string(REGEX MATCHALL "${head}[ \t\r\n]*Q_OBJECT" good "${text}")
        list(LENGTH all defined)
        list(LENGTH good with_macro)
        if(defined GREATER 0)
            set(defined_${key} 1)
        endif()
        if(defined GREATER with_macro)
            string(APPEND without_${key} " ${file}")
        endif()
    endforeach()
endforeach()

set(found "")
foreach(name IN LISTS names)
    string(MAKE_C_IDENTIFIER "${name}" key)
    if(without_${key})
        string(APPEND found "${name} has no Q_OBJECT first in its body (in${without_${key}}):\n"
            "${uses_of_${key}}")
    elseif(NOT defined_${key} AND NOT name MATCHES "^Q[A-Z]")
        string(APPEND found "${name} is neither defined in these sources nor one of Qt's:\n"
            "${uses_of_${key}}")
    endif()
endforeach()
if(found)
    message(FATAL_ERROR "a class told by its meta-object must have one of its own (Q_OBJECT), "
        "or every object of its base passes for it:\n${found}")
endif()
