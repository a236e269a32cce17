#pragma once

// Lets the compiler check printf-style format strings against their arguments.
// MinGW builds use the C99-conforming printf, so they need the gnu_printf flavour.
#if defined(__MINGW32__)
#define NODIX_PRINTF(format_index, first_arg) \
  __attribute__((format(gnu_printf, format_index, first_arg)))
#elif defined(__GNUC__)
#define NODIX_PRINTF(format_index, first_arg) \
  __attribute__((format(printf, format_index, first_arg)))
#else
#define NODIX_PRINTF(format_index, first_arg)
#endif
