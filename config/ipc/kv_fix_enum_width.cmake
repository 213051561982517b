# Gives every generated enumeration a fixed underlying type (int32_t, the
# wire type). Without one, a value the wire carries that is outside the
# enumerators' range (a severity of 7, say) is undefined behaviour in C++
# once stored, though such values must be kept, written back and printed as
# numbers. Fails when the generator's form changes, so that it is not
# silently skipped.
file(READ ${FILE} _text)
string(FIND "${_text}" "  enum type {" _at)
if(_at EQUAL -1)
    message(FATAL_ERROR "${FILE}: no enumeration of the expected form")
endif()
string(REPLACE "  enum type {" "  enum type : int32_t {" _text "${_text}")
file(WRITE ${FILE} "${_text}")
