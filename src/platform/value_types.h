#pragma once

#include "core/date_time.h"
#include "core/reg_value.h"
#include "core/utf.h"

namespace corvane::platform {

// The interfaces speak the core value types; the backends name them unqualified.
using core::DataType;
using core::DataTypeOf;
using core::DateTime;
using core::kAllRootKeys;
using core::kRegBinary;
using core::kRegDword;
using core::kRegDwordBigEndian;
using core::kRegExpandSz;
using core::kRegFullResourceDescriptor;
using core::kRegLink;
using core::kRegMultiSz;
using core::kRegNone;
using core::kRegQword;
using core::kRegResourceList;
using core::kRegResourceRequirementsList;
using core::kRegSz;
using core::RawValue;
using core::RegType;
using core::RootKey;
using core::RootKeyFromName;
using core::RootKeyName;
using core::Utf16ToUtf8;
using core::Utf8ToUtf16;

}  // namespace corvane::platform
