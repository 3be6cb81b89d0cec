// The narrow (UTF-8) temporary names, for the POSIX backend and the tests.
#include "SaveNameRules.h"

std::string folderPrefix(const std::string &path)
{
    return saveNameRules::prefixBefore<std::string>(path, "/");
}

template std::string temporaryName(const std::string &, const std::string &, unsigned long, int);
template std::string temporaryNamePattern(const std::string &);
template std::optional<TemporaryOwner<std::string>> temporaryOwner(const std::string &,
                                                                   const std::string &);
