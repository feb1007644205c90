#pragma once
// Which packaged font a text uses (TextFontHelper).
namespace shell {

enum class TextStyle { DefaultFont = 0, Title = 1, Normal = 2, Arialbd = 3, MuseoSans700 = 4 };

}  // namespace shell
