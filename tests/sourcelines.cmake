# A source file as a CMake list, one element a line: a semicolon, backslash or square bracket in
# the text would otherwise split or join elements, so they are written as <semicolon>,
# <backslash>, <open> and <close>.
function(ksxt_source_lines path out)
    file(READ "${path}" text)
    string(REPLACE "\\" "<backslash>" text "${text}")
    string(REPLACE ";" "<semicolon>" text "${text}")
    string(REPLACE "[" "<open>" text "${text}")
    string(REPLACE "]" "<close>" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()
