// Who besides a file's owner and group may write it through its POSIX access
// ACL, which the mode's permission bits do not show.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <span>

namespace chipplan {

// Whether the ACL in `attribute`, the bytes of the "system.posix_acl_access"
// extended attribute, lets a named user other than `trustedUsers` or a named
// group other than `ownGroup` write, after the mask. Bytes that are not such
// an ACL count as letting them.
bool aclLetsOthersWrite(std::span<const std::byte> attribute, std::span<const uid_t> trustedUsers, gid_t ownGroup);

// The same for the file at `path` (followed if a link): a file system
// without ACLs, or a file without one, lets no one else write; a failure to
// read the ACL counts as letting them.
bool pathAclLetsOthersWrite(const char* path, std::span<const uid_t> trustedUsers, gid_t ownGroup);

}  // namespace chipplan
