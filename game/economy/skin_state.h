#pragma once
// The player's skins as the stored entries keep them ("Skin" + type,
// "Lock_" + type + "_" + id, "SkinAds" + id), read against the catalogue: a
// stored selection that names no skin of the catalogue, a skin the player
// does not own, or an entry of the wrong type reads as the starting skin,
// with a line in the log, so a damaged store never leaves the crowd without
// a look.
#include "game/economy/skin_catalogue.h"

namespace tov {

class GameObject;

class SkinState {
 public:
  // The selected skin of category `type`, checked as above.
  static int Selected(int type, const ItemList& list = ItemList::Shipped());
  static void Select(int id, int type);
  // Rewarded advertisements watched toward skin `id` (a damaged count reads 0).
  static int AdsWatched(int id);
  // Counts one more and answers the new count.
  static int CountAd(int id);

  // The look of the selected hero skin.
  static SkinLook Worn(const ItemList& list = ItemList::Shipped());
  // Dresses a crowd member: every hero model under `member` takes the look.
  static void Dress(GameObject& member, const SkinLook& look);
  static void Dress(GameObject& member) { Dress(member, Worn()); }
};

}  // namespace tov
