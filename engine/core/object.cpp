/*
 * Hands each object, copies included, a fresh id and life token, and clears the token on
 * destruction so weak references read null.
 */
#include "engine/core/object.h"

#include <atomic>
#include <typeinfo>

namespace tov {
namespace {
std::atomic<uint64_t> gNextId{1};
}

Object::Object() : id_(gNextId++), life_(std::make_shared<LifeToken>()) {}
Object::Object(const Object&) : Object() {}
Object::~Object() {
  life_->alive = false;
}

void ThrowNullReference(const char* typeName) {
  throw std::runtime_error(std::string("null reference to a destroyed or unset ") + typeName);
}

}  // namespace tov
