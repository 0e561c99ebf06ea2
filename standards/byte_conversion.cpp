#include "standards/byte_conversion.h"

namespace standards {

void ConvertBytes(const unsigned char (&table)[kTableBytes], const unsigned char* in,
                  unsigned char* out, std::size_t count)
{
    ConvertBytes(&table[0], in, out, count);
}

void ConvertBytes(const unsigned char* table, const unsigned char* in, unsigned char* out,
                  std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        out[i] = table[in[i]];
}

} // namespace standards
