/*
 * Kinds of mailbox entry; a mailbox row pays out only Item.
 */
#pragma once

#include <cstdint>

namespace qv {

enum class MessageDataType : std::int32_t {
  Item = 0,
  Coin = 1,
  Cash = 2,
};

}  // namespace qv
