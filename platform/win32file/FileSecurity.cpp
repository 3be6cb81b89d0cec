/*
 * Builds the security a new file is created with, and reads, compares and applies that of existing
 * files. Descriptors travel as byte buffers in which an empty one means unreadable. Failures while
 * building creation settings throw EInOutError; the functions on existing files report them by an
 * empty or false result.
 */
#include "FileSecurity.h"

#include "EInOutError.h"

namespace {

[[noreturn]] void failWithLastError()
{
    throw EInOutError(static_cast<int>(GetLastError()));
}

std::vector<BYTE> currentUser()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        failWithLastError();
    DWORD size = 0;
    // This call is expected to fail; it only fills in the size needed.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> tokenUser(size);
    const bool read = GetTokenInformation(token, TokenUser, tokenUser.data(), size, &size);
    // Saved before CloseHandle, which may overwrite the last error.
    const DWORD error = GetLastError();
    CloseHandle(token);
    if (!read)
        throw EInOutError(static_cast<int>(error));
    const PSID user = reinterpret_cast<TOKEN_USER *>(tokenUser.data())->User.Sid;
    // The SID lies inside the tokenUser buffer, so it is copied out before that buffer goes.
    std::vector<BYTE> sid(GetLengthSid(user));
    if (!CopySid(static_cast<DWORD>(sid.size()), sid.data(), user))
        failWithLastError();
    return sid;
}

PSID ownerOf(const Security &security)
{
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    if (security.empty() ||
        !GetSecurityDescriptorOwner(const_cast<BYTE *>(security.data()), &owner, &defaulted))
        return nullptr;
    return owner;
}

} // namespace

OwnerOnlySecurity::OwnerOnlySecurity() : m_user(currentUser())
{
    // ACCESS_ALLOWED_ACE already counts the SID's first DWORD, hence the subtraction: a 28-byte
    // SID gives 8 + 12 - 4 + 28 = 44 bytes.
    const DWORD aclSize = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) +
                          static_cast<DWORD>(m_user.size());
    m_acl.resize(aclSize);
    ACL *acl = reinterpret_cast<ACL *>(m_acl.data());
    if (!InitializeAcl(acl, aclSize, ACL_REVISION) ||
        !AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, m_user.data()) ||
        !InitializeSecurityDescriptor(&m_descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&m_descriptor, TRUE, acl, FALSE) ||
        !SetSecurityDescriptorControl(&m_descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
        failWithLastError();
    // The attributes point to m_descriptor, and that to m_acl's storage, so the pointer from
    // attributes() is good only while this object lives.
    m_attributes = {sizeof m_attributes, &m_descriptor, FALSE};
}

Security securityOf(const std::wstring &path)
{
    const SECURITY_INFORMATION what =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD needed = 0;
    GetFileSecurityW(path.c_str(), what, nullptr, 0, &needed);
    Security security(needed);
    if (needed == 0 || !GetFileSecurityW(path.c_str(), what, security.data(), needed, &needed))
        return {};
    return security;
}

Security securityOf(HANDLE file)
{
    const SECURITY_INFORMATION what =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD needed = 0;
    GetKernelObjectSecurity(file, what, nullptr, 0, &needed);
    Security security(needed);
    if (needed == 0 || !GetKernelObjectSecurity(file, what, security.data(), needed, &needed))
        return {};
    return security;
}

bool sameOwner(const Security &first, const Security &second)
{
    // An owner that cannot be read is null and matches nothing, so two unreadable files do not
    // count as having the same owner.
    const PSID firstOwner = ownerOf(first);
    const PSID secondOwner = ownerOf(second);
    return firstOwner && secondOwner && EqualSid(firstOwner, secondOwner);
}

bool takeSecurity(HANDLE file, const Security &security)
{
    PSID group = nullptr;
    BOOL defaulted = FALSE;
    // The owner is never among the parts set, and the group only when the descriptor holds one.
    SECURITY_INFORMATION what = DACL_SECURITY_INFORMATION;
    if (GetSecurityDescriptorGroup(const_cast<BYTE *>(security.data()), &group, &defaulted) &&
        group)
        what |= GROUP_SECURITY_INFORMATION;
    return SetKernelObjectSecurity(file, what, const_cast<BYTE *>(security.data()));
}
