/*
 * Tests an event type that keeps an ordered list of handlers and calls them when raised. Handlers
 * are lambdas known by an id, or methods known by their object and method. The tests concentrate
 * on changes to the list while a raise is running and on owners that die without unsubscribing.
 */
#include "engine/core/Callback.h"

#include <gtest/gtest.h>

#include <new>

#include <string>
#include <vector>

using namespace Engine;

namespace {
struct Listener {
  std::vector<std::string>* Log;
  std::string Name;
  void Handle(int v) { Log->push_back(Name + std::to_string(v)); }
};

// An owner with a life of its own, as engine objects have (a Ref could point at it).
struct Living {
  // The block is allocated apart from its owner, so its Alive flag can still be read after the
  // owner is gone.
  LifeBlock* Life = new LifeBlock();
  std::vector<std::string>* Log;
  std::string Name;
  Living(std::vector<std::string>* log, std::string name) : Log(log), Name(std::move(name)) {}
  ~Living() {
    // The flag must be cleared before Release, since the block may be freed by that call.
    Life->Alive = false;
    Life->Release();
  }
  Living(const Living&) = delete;
  Living& operator=(const Living&) = delete;
  [[nodiscard]] LifeBlock* GetLifeBlock() const { return Life; }
  void Handle(int v) { Log->push_back(Name + std::to_string(v)); }
};

// A class-level event, as game types declare them.
struct Announcer {
  static Callback<int> OnAnnounced;
};
Callback<int> Announcer::OnAnnounced;
}  // namespace

TEST(Callback, StartsWithADoNothingHandlerAndRunsInOrder) {
  Callback<int> e;
  // The built-in handler is counted, so an event without subscribers reports 1.
  EXPECT_EQ(e.Count(), 1u);
  e.Raise(1);  // no handlers of ours: nothing happens, nothing fails
  std::vector<int> seen;
  e.Add([&](int v) { seen.push_back(v * 10); });
  e.Add([&](int v) { seen.push_back(v * 100); });
  e.Raise(2);
  EXPECT_EQ(seen, (std::vector<int>{20, 200}));
}

TEST(Callback, RaiseWorksOverASnapshot) {
  Callback<> e;
  std::vector<std::string> log;
  HandlerId second;
  e.Add([&] {
    log.push_back("first");
    e.Add([&] { log.push_back("added during raise"); });
    // The id is captured by reference because it is assigned only after this Add. It must be set
    // before the first raise.
    e.Remove(second);
  });
  second = e.Add([&] { log.push_back("second"); });
  e.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"first"})) << "removed during the raise: not called; added: not called";
  log.clear();
  e.Raise();
  // Each raise adds one more handler, so the second raise calls the one left by the first and not
  // its own.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "added during raise"})) << "the one added by this raise waits";
}

TEST(Callback, MemberHandlersAreIdentifiedByObjectAndMethod) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  Callback<int> e;
  e.Add(&a, &Listener::Handle);
  e.Add(&b, &Listener::Handle);
  EXPECT_TRUE(e.Remove(&a, &Listener::Handle));
  EXPECT_FALSE(e.Remove(&a, &Listener::Handle)) << "removing an absent handler is a no-op";
  EXPECT_FALSE(e.Remove(HandlerId{12345}));
  e.Raise(1);
  EXPECT_EQ(log, (std::vector<std::string>{"b1"}));
}

TEST(Callback, HandlerRemovingItselfDuringNestedRaises) {
  Callback<int> e;
  int calls = 0;
  HandlerId self;
  self = e.Add([&](int depth) {
    ++calls;
    // The depths 0, 1 and 2 give three calls. The innermost one removes the handler first, and the
    // outer calls then remove an id that is already gone.
    if (depth < 2) e.Raise(depth + 1);
    e.Remove(self);
  });
  e.Raise(0);
  EXPECT_EQ(calls, 3);
  e.Raise(0);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(e.Count(), 1u);
}

TEST(Callback, CopiesGetTheirOwnListsAndStaticEventsReset) {
  Callback<int> a;
  int hits = 0;
  a.Add([&](int) { ++hits; });
  Callback<int> b = a;
  b.Raise(0);
  EXPECT_EQ(hits, 0) << "a copied event does not share subscribers";

  Announcer::OnAnnounced.Add([&](int) { ++hits; });
  Announcer::OnAnnounced.Raise(0);
  // The event is static and shared by the whole process. Without the reset, the handler would keep
  // a reference to a local of this test.
  Announcer::OnAnnounced.Reset();
  Announcer::OnAnnounced.Raise(0);
  EXPECT_EQ(hits, 1);
}

TEST(Callback, HandlersOfADestroyedOwnerAreSkippedAndDropped) {
  std::vector<std::string> log;
  Callback<int> e;
  // The second owner is built where the first one was, as the allocator does once memory is reused.
  alignas(Living) unsigned char storage[sizeof(Living)];
  auto* first = new (storage) Living(&log, "first");
  e.Add(first, &Living::Handle);
  // Only the destructor runs. The storage stays, so the next owner gets the same address and an
  // address comparison alone could not tell them apart.
  first->~Living();  // gone without unsubscribing
  EXPECT_EQ(e.Count(), 1u) << "only the do-nothing handler is left";
  auto* second = new (storage) Living(&log, "second");
  e.Add(second, &Living::Handle);
  e.Raise(1);
  EXPECT_EQ(log, (std::vector<std::string>{"second1"}));
  // Removing by (owner, method) finds the live handler, not the stale one at the same address.
  EXPECT_TRUE(e.Remove(second, &Living::Handle));
  e.Raise(2);
  EXPECT_EQ(log, (std::vector<std::string>{"second1"}));
  EXPECT_EQ(e.Count(), 1u);
  // Placement new has no matching delete, so the destructor is called by hand.
  second->~Living();
}

TEST(Callback, RemoveAllOfTakesEveryHandlerOfTheOwnerInsideAndOutsideARaise) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  struct Twice {
    Listener* L;
    void One(int v) { L->Handle(v); }
    void Two(int v) { L->Handle(v + 100); }
  } twice{&a};
  for (bool duringRaise : {false, true}) {
    SCOPED_TRACE(duringRaise ? "during a raise" : "outside a raise");
    log.clear();
    Callback<int> e;
    // Added first, so the raise already has both handlers of twice in its snapshot when they are
    // removed and must skip them.
    if (duringRaise) e.Add([&](int) { e.RemoveAllOf(&twice); });
    e.Add(&twice, &Twice::One);
    e.Add(&b, &Listener::Handle);
    e.Add(&twice, &Twice::Two);
    if (!duringRaise) e.RemoveAllOf(&twice);
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b1"}));
    // The built-in handler and b's remain, plus the removing lambda in the second round.
    EXPECT_EQ(e.Count(), duringRaise ? 3u : 2u);
  }
}
