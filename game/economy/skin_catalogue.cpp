/*
 * Turns the shop's JSON into two item lists in which an entry's position is its id, and collects a
 * text line for what is wrong on the way. ReadList builds an EntryReader per entry and keeps only
 * entries that added no problem; FromJson then cuts each list at its first gap and checks the
 * rules that span entries. Load and CheckSkinCatalogue both feed FromJson, the first from the
 * content folder, the second from a given path with a look at the pictures as well. The catalogue
 * in use sits in one function-local static, filled at first use and replaceable as a whole.
 */
#include "game/economy/skin_catalogue.h"

#include <set>

#include "engine/core/log.h"
#include "engine/scene/resources.h"

namespace tov {
namespace {

using json = nlohmann::json;

// A field name in quotes (built in steps: g++ 12 warns wrongly about "\"" + text).
std::string Quoted(const char* key) {
  std::string out(1, '"');
  out += key;
  out += '"';
  return out;
}

// Reads the fields of one entry, naming each bad one.
class EntryReader {
 public:
  // Holds references to the entry and the problem list, so both must outlive the reader. The field
  // methods leave `out` untouched when the key is absent or the value is bad, so the caller's
  // default stays.
  EntryReader(const json& entry, std::string where, std::vector<std::string>& problems)
      : entry_(entry), where_(std::move(where)), problems_(problems) {}

  void Int(const char* key, int& out, int min, bool required = false) {
    const json* v = Find(key, required);
    if (!v) return;
    // The type test comes first because get would throw on a text or an object. The range is
    // tested as long long, so 3000000000 is refused here instead of being squeezed into an int
    // below.
    if (!v->is_number_integer() || v->get<long long>() < min || v->get<long long>() > 1000000000) {
      Bad(key, "a whole number of at least " + std::to_string(min));
      return;
    }
    out = v->get<int>();
  }
  void Bool(const char* key, bool& out) {
    const json* v = Find(key, false);
    if (!v) return;
    if (!v->is_boolean()) return Bad(key, "true or false");
    out = v->get<bool>();
  }
  void Text(const char* key, std::string& out, bool required = false) {
    const json* v = Find(key, required);
    if (!v) return;
    if (!v->is_string() || v->get<std::string>().empty()) return Bad(key, "a non-empty text");
    out = v->get<std::string>();
  }
  void Colour(const char* key, glm::vec4& out) {
    const json* v = Find(key, false);
    if (!v) return;
    if (!v->is_array() || (v->size() != 3 && v->size() != 4))
      return Bad(key, "[r, g, b] or [r, g, b, a]");
    // Starts at all ones so a three-part colour ends up with alpha 1. Parts gather in this copy,
    // so a bad third number cannot leave `out` half changed.
    glm::vec4 c{1.0f};
    for (size_t i = 0; i < v->size(); ++i) {
      const json& part = (*v)[i];
      if (!part.is_number() || part.get<double>() < 0.0 || part.get<double>() > 1.0)
        return Bad(key, "numbers from 0 to 1");
      c[static_cast<int>(i)] = part.get<float>();
    }
    if (c.a < 1.0f) return Bad(key, "an opaque colour (alpha 1)");
    out = c;
  }
  void Share(const char* key, float& out) {
    const json* v = Find(key, false);
    if (!v) return;
    if (!v->is_number() || v->get<double>() < 0.0 || v->get<double>() > 1.0)
      return Bad(key, "a number from 0 to 1");
    out = v->get<float>();
  }
  void Problem(const std::string& text) { problems_.push_back(where_ + ": " + text); }
  // Compares against the count at construction, so problems of earlier entries in the shared list
  // don't count. Problems from a nested reader on the same list do: a bad "look" colour also
  // rejects its entry.
  bool ok() const { return problems_.size() == start_; }

 private:
  const json* Find(const char* key, bool required) {
    const auto it = entry_.find(key);
    if (it == entry_.end()) {
      if (required) Problem(Quoted(key) + " is missing");
      return nullptr;
    }
    return &*it;
  }
  void Bad(const char* key, const std::string& want) {
    Problem(Quoted(key) + " must be " + want);
  }
  const json& entry_;
  std::string where_;
  std::vector<std::string>& problems_;
  // Must stay declared after problems_: members initialise in declaration order and this reads its
  // size.
  size_t start_ = problems_.size();
};

std::vector<Item> ReadList(const json& data, const char* key, int type, const std::string& file,
                           std::vector<std::string>& problems) {
  std::vector<Item> out;
  const auto it = data.find(key);
  if (it == data.end() || !it->is_array()) {
    problems.push_back(file + ": \"" + key + "\" must be a list of entries");
    return out;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    const json& e = (*it)[i];
    const std::string where = file + ": " + key + "[" + std::to_string(i) + "]";
    if (!e.is_object()) {
      problems.push_back(where + ": must be an object");
      continue;
    }
    EntryReader r(e, where, problems);
    Item item;
    item.type = type;
    // Stays -1 when the id is missing or malformed, which mutes the place check below; that entry
    // already has its problem line.
    item.id = -1;
    r.Int("id", item.id, 0, true);
    if (item.id >= 0 && item.id != static_cast<int>(i))
      r.Problem("\"id\" is " + std::to_string(item.id) + " but the entry is number " +
                std::to_string(i) + " of its list (the id is its place)");
    r.Text("name", item.name, true);
    r.Bool("isFree", item.isFree);
    r.Bool("isAds", item.isAds);
    r.Bool("isConsume", item.isConsume);
    r.Int("price", item.price, 0);
    r.Int("totalAds", item.totalAds, 0);
    r.Text("icon", item.icon, true);
    r.Text("disableIcon", item.disableIcon);
    if (item.disableIcon.empty()) item.disableIcon = item.icon;
    if (item.isConsume) {
      r.Int("rewardCoins", item.rewardCoins, 0);
      r.Int("rewardHints", item.rewardHints, 0);
      r.Text("storePrice", item.storePrice, true);
      if (item.rewardCoins == 0 && item.rewardHints == 0)
        r.Problem("a store product must bring coins or hints (\"rewardCoins\", \"rewardHints\")");
      if (item.isAds) r.Problem("a store product cannot also be unlocked by advertisements");
    } else {
      if (type != 0) r.Problem("the coin shop holds store products only (\"isConsume\": true)");
      const auto look = e.find("look");
      if (look == e.end() || !look->is_object()) {
        r.Problem("\"look\" must be an object with the hero's \"color\"");
      } else {
        EntryReader l(*look, where + ".look", problems);
        l.Colour("color", item.look.color);
        l.Share("emission", item.look.emission);
      }
      if (item.isAds && item.totalAds < 1)
        r.Problem("an advertisement skin needs \"totalAds\" of at least 1");
      if (!item.isAds && item.id != 0 && item.price < 1)
        r.Problem("a coin skin needs a \"price\" of at least 1");
    }
    // One flawed field drops the entire entry, though the remaining fields were still read so that
    // one pass reports them too.
    if (r.ok()) out.push_back(std::move(item));
  }
  return out;
}

// The first call reads the file and logs its problems; later calls return the same object,
// non-const so that SetShipped and ReloadShipped can assign to it.
ItemList& ShippedStorage() {
  static ItemList list = [] {
    std::vector<std::string> problems;
    ItemList loaded = ItemList::Load(ItemList::kContentPath, problems);
    for (const std::string& p : problems) Log::Error(p, "shop");
    return loaded;
  }();
  return list;
}

}  // namespace

// Uses the id directly as an index, which fits because FromJson keeps only entries whose id equals
// their place. The pointer refers into the list, so replacing that list leaves it dangling.
const Item* ItemList::Get(int id, int type) const {
  const std::vector<Item>& list = Get(type);
  if (id < 0 || static_cast<size_t>(id) >= list.size()) return nullptr;
  return &list[static_cast<size_t>(id)];
}

ItemList ItemList::FromJson(const json& data, const std::string& file,
                            std::vector<std::string>& problems) {
  ItemList list;
  if (!data.is_object()) {
    problems.push_back(file + ": must hold one JSON object with \"skinList\" and \"coinList\"");
    return list;
  }
  list.skinList = ReadList(data, "skinList", 0, file, problems);
  list.coinList = ReadList(data, "coinList", 1, file, problems);
  // A skipped entry would shift every later id off its place: keep the
  // list only up to the first gap.
  for (std::vector<Item>* l : {&list.skinList, &list.coinList})
    for (size_t i = 0; i < l->size(); ++i)
      if ((*l)[i].id != static_cast<int>(i)) {
        // With entry 1 of four rejected, the ids left are 0, 2, 3; place 1 holds id 2, so the list
        // shrinks to entry 0 alone.
        l->resize(i);
        break;
      }
  if (list.skinList.empty())
    problems.push_back(file + ": \"skinList\" needs the starting skin as entry 0");
  else if (list.skinList[0].isAds || list.skinList[0].isConsume)
    problems.push_back(file +
                       ": skinList[0] is the starting skin every player owns; it cannot "
                       "be an advertisement skin or a store product");
  // One set spans both lists, so a skin and a store product may not share a name either. A repeat
  // is only reported; the entry stays.
  std::set<std::string> names;
  for (const std::vector<Item>* l : {&list.skinList, &list.coinList})
    for (const Item& item : *l)
      if (!names.insert(item.name).second)
        problems.push_back(file + ": the name \"" + item.name + "\" is used twice");
  return list;
}

ItemList ItemList::Load(const std::string& contentPath, std::vector<std::string>& problems) {
  const JsonDocument doc = Resources::LoadJson(contentPath);
  if (!doc) {
    problems.push_back(doc.file + ": " + doc.error);
    return ItemList{};
  }
  return FromJson(*doc, doc.file, problems);
}

const ItemList& ItemList::Shipped() {
  return ShippedStorage();
}

// Called before anything else has used the catalogue, this still loads the file once and then
// overwrites the result. Item pointers taken from the earlier lists are invalid afterwards.
void ItemList::SetShipped(ItemList list) {
  ShippedStorage() = std::move(list);
}

void ItemList::ReloadShipped() {
  std::vector<std::string> problems;
  ShippedStorage() = Load(kContentPath, problems);
  for (const std::string& p : problems) Log::Error(p, "shop");
}

std::vector<std::string> CheckSkinCatalogue(const std::filesystem::path& file) {
  std::vector<std::string> problems;
  const JsonDocument doc = ReadJsonFile(file.string());
  if (!doc) return {doc.file + ": " + doc.error};
  const ItemList list = ItemList::FromJson(*doc, doc.file, problems);
  // Pictures are the UI art's sprites: content/ui/<name>.svg.
  const std::filesystem::path ui = file.parent_path().parent_path() / "ui";
  // Only entries that survived FromJson reach this loop, so a rejected entry's pictures are
  // checked once its fields are right.
  for (const std::vector<Item>* l : {&list.skinList, &list.coinList})
    for (const Item& item : *l)
      for (const std::string& sprite : {item.icon, item.disableIcon})
        if (!std::filesystem::exists(ui / (sprite + ".svg")))
          problems.push_back(doc.file + ": " + (item.type == 0 ? "skinList[" : "coinList[") +
                             std::to_string(item.id) + "]: no picture \"" + sprite +
                             "\" in the UI art (content/ui/" + sprite + ".svg)");
  return problems;
}

}  // namespace tov
