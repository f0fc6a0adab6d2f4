/*
 * Decodes the kernel's access ACL attribute to tell who may write a file, and reads, sets or
 * removes that attribute on an open file. A query by path fetches the raw bytes first and then
 * passes them to the same decoder that serves callers who already hold the bytes. The decoder
 * checks the shape of the bytes before it splits them into entries, because the splitting itself
 * checks nothing. When the writers are asked for, bytes that cannot be read or decoded count as
 * another user who may write.
 */
#include "posix/access_acl.h"

#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace chipplan {

namespace {

constexpr const char* ACCESS_ACL = "system.posix_acl_access";

// The kernel's layout of the attribute: a little-endian 32-bit version, then
// entries of a 16-bit tag, 16-bit permissions and a 32-bit id.
constexpr std::uint32_t ACL_VERSION = 2;
constexpr std::size_t HEADER_SIZE = 4;
constexpr std::size_t ENTRY_SIZE = 8;
constexpr unsigned NAMED_USER = 0x02;
constexpr unsigned OWNING_GROUP = 0x04;
constexpr unsigned NAMED_GROUP = 0x08;
constexpr unsigned MASK = 0x10;
constexpr unsigned WRITE = 0x02;

// Goes from the last byte down, so the first ends up lowest: 02 00 00 00 gives 2. More than four
// bytes would lose the high ones.
std::uint32_t littleEndian(std::span<const std::byte> bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = bytes.size(); i-- > 0;) value = value << 8 | std::to_integer<std::uint32_t>(bytes[i]);
  return value;
}

struct Entry {
  unsigned tag;
  unsigned permissions;
  std::uint32_t id;
};

bool wellFormed(std::span<const std::byte> attribute) {
  // The size test comes first because the subtraction is unsigned and would wrap below four bytes.
  // A bare header passes with no entries; 28 bytes hold three.
  return attribute.size() >= HEADER_SIZE && (attribute.size() - HEADER_SIZE) % ENTRY_SIZE == 0 &&
         littleEndian(attribute.first(HEADER_SIZE)) == ACL_VERSION;
}

std::vector<Entry> entriesOf(std::span<const std::byte> attribute) {
  std::vector<Entry> entries;
  for (std::size_t at = HEADER_SIZE; at < attribute.size(); at += ENTRY_SIZE) {
    const std::span<const std::byte> entry = attribute.subspan(at, ENTRY_SIZE);
    entries.push_back(
        {littleEndian(entry.first(2)), littleEndian(entry.subspan(2, 2)), littleEndian(entry.subspan(4))});
  }
  return entries;
}

// Reads the attribute through `get` (getxattr or fgetxattr): nullopt when
// there is none, false in `readable` when it could not be read.
template <typename Get>
std::optional<std::vector<std::byte>> readAttribute(Get get, bool& readable) {
  readable = true;
  std::vector<std::byte> attribute;
  for (;;) {
    const ssize_t size = get(nullptr, 0);
    if (size < 0) {
      readable = errno == ENODATA || errno == ENOTSUP;
      return std::nullopt;
    }
    attribute.resize(static_cast<std::size_t>(size));
    const ssize_t read = get(attribute.data(), attribute.size());
    if (read >= 0) {
      // The ACL may have shrunk since its size was asked.
      attribute.resize(static_cast<std::size_t>(read));
      return attribute;
    }
    // ERANGE: the ACL grew in between; ask its size again.
    if (errno != ERANGE) {
      readable = false;
      return std::nullopt;
    }
  }
}

}  // namespace

AclWriters aclWriters(std::span<const std::byte> attribute, std::span<const uid_t> trustedUsers, gid_t owningGroup) {
  if (!wellFormed(attribute)) return {.anotherUser = true, .groups = {}};
  const std::vector<Entry> entries = entriesOf(attribute);
  // The mask bounds what every entry of the group class grants.
  unsigned mask = WRITE;
  // A pass of its own, since the mask entry may follow the entries it bounds. Without one, the
  // starting value leaves each entry's own write bit to decide.
  for (const Entry& e : entries)
    if (e.tag == MASK) mask = e.permissions;
  AclWriters writers;
  for (const Entry& e : entries) {
    // Permissions 6 under mask 4 leave no write bit (6 & 4 & 2 is 0), so the entry is passed over.
    if ((e.permissions & mask & WRITE) == 0) continue;
    if (e.tag == NAMED_USER && std::find(trustedUsers.begin(), trustedUsers.end(), e.id) == trustedUsers.end())
      writers.anotherUser = true;
    if (e.tag == OWNING_GROUP) writers.groups.push_back(owningGroup);
    if (e.tag == NAMED_GROUP) writers.groups.push_back(e.id);
  }
  return writers;
}

std::optional<AclWriters> pathAclWriters(const char* path, std::span<const uid_t> trustedUsers, gid_t owningGroup) {
  bool readable = true;
  const auto attribute =
      readAttribute([path](void* to, std::size_t size) { return ::getxattr(path, ACCESS_ACL, to, size); }, readable);
  // Has to come before the next test: a failed read and a missing ACL both come back as nullopt.
  if (!readable) return AclWriters{.anotherUser = true, .groups = {}};
  if (!attribute) return std::nullopt;
  return aclWriters(*attribute, trustedUsers, owningGroup);
}

std::optional<std::vector<std::byte>> readAccessAcl(int fd) {
  bool readable = true;
  return readAttribute([fd](void* to, std::size_t size) { return ::fgetxattr(fd, ACCESS_ACL, to, size); }, readable);
}

bool writeAccessAcl(int fd, std::span<const std::byte> attribute) {
  return ::fsetxattr(fd, ACCESS_ACL, attribute.data(), attribute.size(), 0) == 0;
}

bool removeAccessAcl(int fd) { return ::fremovexattr(fd, ACCESS_ACL) == 0 || errno == ENODATA || errno == ENOTSUP; }

std::optional<unsigned> owningGroupPermissions(std::span<const std::byte> attribute) {
  if (!wellFormed(attribute)) return std::nullopt;
  for (const Entry& e : entriesOf(attribute))
    if (e.tag == OWNING_GROUP) return e.permissions & 07;
  return std::nullopt;
}

}  // namespace chipplan
