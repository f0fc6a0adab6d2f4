#include "posix/access_acl.h"

#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

namespace chipplan {

namespace {

// The kernel's layout of the attribute: a little-endian 32-bit version, then
// entries of a 16-bit tag, 16-bit permissions and a 32-bit id.
constexpr std::uint32_t ACL_VERSION = 2;
constexpr std::size_t HEADER_SIZE = 4;
constexpr std::size_t ENTRY_SIZE = 8;
constexpr unsigned NAMED_USER = 0x02;
constexpr unsigned NAMED_GROUP = 0x08;
constexpr unsigned MASK = 0x10;
constexpr unsigned WRITE = 0x02;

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

Entry entryAt(std::span<const std::byte> attribute, std::size_t index) {
  const std::span<const std::byte> entry = attribute.subspan(HEADER_SIZE + index * ENTRY_SIZE, ENTRY_SIZE);
  return {littleEndian(entry.first(2)), littleEndian(entry.subspan(2, 2)), littleEndian(entry.subspan(4))};
}

// The owner's, the owning group's and the others' entries are the mode's
// own bits, which are checked as such.
bool namesAnother(const Entry& e, std::span<const uid_t> trustedUsers, gid_t ownGroup) {
  if (e.tag == NAMED_USER) return std::find(trustedUsers.begin(), trustedUsers.end(), e.id) == trustedUsers.end();
  if (e.tag == NAMED_GROUP) return e.id != ownGroup;
  return false;
}

}  // namespace

bool aclLetsOthersWrite(std::span<const std::byte> attribute, std::span<const uid_t> trustedUsers, gid_t ownGroup) {
  if (attribute.size() < HEADER_SIZE || (attribute.size() - HEADER_SIZE) % ENTRY_SIZE != 0 ||
      littleEndian(attribute.first(HEADER_SIZE)) != ACL_VERSION)
    return true;
  const std::size_t entries = (attribute.size() - HEADER_SIZE) / ENTRY_SIZE;
  // The mask bounds what every named entry grants.
  unsigned mask = WRITE;
  for (std::size_t i = 0; i < entries; ++i)
    if (entryAt(attribute, i).tag == MASK) mask = entryAt(attribute, i).permissions;
  for (std::size_t i = 0; i < entries; ++i) {
    const Entry e = entryAt(attribute, i);
    if ((e.permissions & mask & WRITE) != 0 && namesAnother(e, trustedUsers, ownGroup)) return true;
  }
  return false;
}

bool pathAclLetsOthersWrite(const char* path, std::span<const uid_t> trustedUsers, gid_t ownGroup) {
  constexpr const char* NAME = "system.posix_acl_access";
  std::vector<std::byte> attribute;
  for (;;) {
    const ssize_t size = ::getxattr(path, NAME, nullptr, 0);
    if (size < 0) return errno != ENODATA && errno != ENOTSUP;
    attribute.resize(static_cast<std::size_t>(size));
    const ssize_t read = ::getxattr(path, NAME, attribute.data(), attribute.size());
    if (read >= 0) {
      attribute.resize(static_cast<std::size_t>(read));
      return aclLetsOthersWrite(attribute, trustedUsers, ownGroup);
    }
    // ERANGE: the ACL grew in between; ask its size again.
    if (errno != ERANGE) return true;
  }
}

}  // namespace chipplan
