#pragma once
// Kinds of currency the player can hold. Stored in saves by number.

enum class CurrencyType : int { Coins = 0 };
