# Turns a binary file into a C++ source with the bytes as an array:
#   cmake -DINPUT=<file> -DOUTPUT=<source.cpp> -DNAMESPACE=<ns> -DSYMBOL=<name> -P embed_file.cmake
# The source defines `std::span<const std::uint8_t> <ns>::<name>()`.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Break the list into lines of 32 bytes so the file stays readable by tools.
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT} at build time; do not edit.
#include <cstdint>
#include <span>

namespace ${NAMESPACE} {
namespace {
alignas(16) const std::uint8_t data[${byte_count}] = {
${bytes}
};
}  // namespace

std::span<const std::uint8_t> ${SYMBOL}() { return {data, sizeof data}; }

}  // namespace ${NAMESPACE}
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
