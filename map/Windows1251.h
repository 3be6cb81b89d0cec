#pragma once

// Windows-1251, the Cyrillic code page that the game reads its map files in.

// The byte that stands for the character, or '?' where the code page has
// none (as for every character beyond U+FFFF).
char toWindows1251(char32_t character);
