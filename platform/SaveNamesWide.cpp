// The wide (UTF-16) temporary names, for the Windows backend and the tests.
#include "SaveNameRules.h"

std::wstring folderPrefix(const std::wstring &path)
{
    return saveNameRules::prefixBefore<std::wstring>(path, L"\\/");
}

template std::wstring temporaryName(const std::wstring &, const std::wstring &, unsigned long, int);
template std::wstring temporaryNamePattern(const std::wstring &);
template std::optional<TemporaryOwner<std::wstring>> temporaryOwner(const std::wstring &,
                                                                    const std::wstring &);
