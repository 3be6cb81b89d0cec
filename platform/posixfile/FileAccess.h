#pragma once

#include <sys/stat.h>

// Gives the replacement file the map's owner, group, extended attributes (its
// ACL among them) and mode, so that a save changes no one's access. Returns
// false where one of them cannot be given: the map is then written in place,
// since a replacement would change hands or widen or narrow someone's access.
// Throws EInOutError for a failure that is neither.
bool takeAccessOf(int map, const struct stat &existing, int replacement);
