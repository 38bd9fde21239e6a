#pragma once

// The bytes of Pelorin.ini as the options dialog writes it with every value at its default.
namespace pelorin::test {

inline constexpr const char *kDefaultSettingsFile = "[Options]\r\n"
                                                    "RVFont=-2147483640\r\n"
                                                    "RESFont=-2147483640\r\n"
                                                    "GameFont=-2147483640\r\n"
                                                    "RVColor=16777215\r\n"
                                                    "RESColor=16777215\r\n"
                                                    "GameColor=16777215\r\n"
                                                    "FontName=Arial\r\n";

} // namespace pelorin::test
