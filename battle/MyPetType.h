#pragma once

namespace qv {

// Pets of the item kind pick up coins and items.
enum class MyPetType { ItemPet = 0 };

}  // namespace qv
