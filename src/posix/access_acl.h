// A file's POSIX access ACL: who may write it beyond what the mode's
// permission bits show, and the attribute itself, kept whole where a file
// is replaced.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace chipplan {

// Who may write through an ACL, after the mask.
struct AclWriters {
  // A named user other than the trusted ones, or an ACL that could not be
  // read and so may let anyone.
  bool anotherUser = false;
  // The groups that may: the owning group when its entry does, and every
  // named group that does.
  std::vector<gid_t> groups;
};

// The writers of the ACL in `attribute`, the bytes of the
// "system.posix_acl_access" extended attribute. Bytes that are not such an
// ACL count as another user.
AclWriters aclWriters(std::span<const std::byte> attribute, std::span<const uid_t> trustedUsers, gid_t owningGroup);

// The same for the file at `path` (followed if a link), or nullopt when the
// file has no ACL or its file system keeps none, so that the mode alone
// tells; a failure to read the ACL counts as another user.
std::optional<AclWriters> pathAclWriters(const char* path, std::span<const uid_t> trustedUsers, gid_t owningGroup);

// The access ACL of the open file, or nullopt when it has none, its file
// system keeps none, or it could not be read.
std::optional<std::vector<std::byte>> readAccessAcl(int fd);
// Sets the open file's access ACL, and so the permission bits of its mode;
// false when the file system or the file takes none.
bool writeAccessAcl(int fd, std::span<const std::byte> attribute);
// Leaves the open file its mode alone, without the entries a directory's
// default ACL gave it; false when that failed.
bool removeAccessAcl(int fd);
// The permission bits (read 4, write 2, execute 1) of the owning group's
// own entry, which the mode's group bits do not show once there is a mask.
std::optional<unsigned> owningGroupPermissions(std::span<const std::byte> attribute);

}  // namespace chipplan
