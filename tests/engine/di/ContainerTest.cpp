/*
 * Tests a dependency-injection container with small probe types, often by what they write to a
 * shared Journal. A type lists its constructor parameters in Inject; a test binds types, resolves
 * them and checks which objects come back and in which order they were made and ended. Start makes
 * eager and Initializable singles and initialises them, and Dispose, called directly or by the
 * container's destructor, ends what the container made in reverse creation order. The fixture owns
 * the journal, which must outlive the probes that write to it. Failed resolves throw ResolveError,
 * while refused bindings log an error.
 */
#include "engine/di/Di.h"

#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace DiTest {

using Engine::Di::Container;
using Engine::Di::Ctor;
using Engine::Di::ResolveError;

// Records constructions, initialisations, disposals and destructions in order.
struct Journal {
  std::vector<std::string> Lines;
  // Matches whole lines, so "dispose 4" is not found inside a longer entry.
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : Lines) n += l == line ? 1 : 0;
    return n;
  }
};

// Inject tells the container which constructor arguments to supply, and must match the constructor
// below. The journal entry shows when and how often an object is made.
struct Counted {
  using Inject = Ctor<Journal&>;
  explicit Counted(Journal& journal) { journal.Lines.push_back("Counted"); }
};
struct Eager {
  using Inject = Ctor<Journal&>;
  explicit Eager(Journal& journal) { journal.Lines.push_back("Eager"); }
};

struct IFirst {
  virtual ~IFirst() = default;
  virtual int First() const = 0;
};
struct ISecond {
  virtual ~ISecond() = default;
  virtual int Second() const = 0;
};
// Two bases, so the second contract's pointer differs from the object's address.
struct Both : IFirst, ISecond {
  int First() const override { return 1; }
  int Second() const override { return 2; }
  // Read through a cast back from ISecond, to show that the adjusted pointer still belongs to a
  // complete Both.
  int Value = 7;
};

struct Dep {
  int Id = 42;
};
// Takes the same Dep as shared pointer, reference and raw pointer, and adds two plain values. One
// resolve thus covers these parameter forms and shows which of them an explicit argument fills.
struct Service {
  using Inject = Ctor<std::shared_ptr<Dep>, Dep&, Dep*, float, const std::string&>;
  Service(std::shared_ptr<Dep> shared, Dep& ref, Dep* ptr, float speed, const std::string& label)
      : Shared(std::move(shared)), Ref(&ref), Ptr(ptr), Speed(speed), Label(label) {}
  std::shared_ptr<Dep> Shared;
  Dep* Ref;
  Dep* Ptr;
  float Speed;
  std::string Label;
};

struct IMissing {
  virtual ~IMissing() = default;
};
// Its binding is valid but its dependency has none, so the error must name this type as the
// requester and not the outer caller.
struct NeedsMissing {
  using Inject = Ctor<IMissing&>;
  explicit NeedsMissing(IMissing&) {}
};
// A plain number is expected from WithArguments; without one, resolving fails.
struct NeedsNumber {
  using Inject = Ctor<int>;
  explicit NeedsNumber(int) {}
};

// CycleA names CycleB before it is defined. The declaration is enough, because a shared_ptr may
// point to an incomplete type.
struct CycleB;
struct CycleA {
  using Inject = Ctor<std::shared_ptr<CycleB>>;
  explicit CycleA(std::shared_ptr<CycleB>) {}  // NOLINT(performance-unnecessary-value-param): the type is the point
};
struct CycleB {
  using Inject = Ctor<CycleA&>;
  explicit CycleB(CycleA&) {}
};

// Lifetime probes: each records its name at every stage.
template <int N>
struct Life : Engine::Di::Initializable, Engine::Di::Disposable {
  using Inject = Ctor<Journal&>;
  // Only a plain pointer is kept, and the destructor still writes through it, so the journal has
  // to live longer than this object.
  explicit Life(Journal& journal) : _journal(&journal) { _journal->Lines.push_back(Name("new")); }
  ~Life() override { _journal->Lines.push_back(Name("delete")); }
  void Initialize() override { _journal->Lines.push_back(Name("init")); }
  void Dispose() override { _journal->Lines.push_back(Name("dispose")); }
  // The stage and the number make one entry, so Life<2> writes "init 2" when it is initialised.
  static std::string Name(const char* stage) { return std::string(stage) + " " + std::to_string(N); }

 private:
  Journal* _journal;
};
// Built from Life<1>, so Life<1> is created first although bound later.
struct Built : Engine::Di::Disposable {
  using Inject = Ctor<Journal&, Life<1>&>;
  // The Life<1> argument is not stored; asking for it is what forces it to be created first.
  Built(Journal& journal, Life<1>&) : _journal(&journal) { _journal->Lines.push_back("new Built"); }
  ~Built() override { _journal->Lines.push_back("delete Built"); }
  void Dispose() override { _journal->Lines.push_back("dispose Built"); }

 private:
  Journal* _journal;
};

// Mixes a parameter the container injects, the journal, with two that the caller of the factory
// passes in.
struct Product {
  using Inject = Ctor<Journal&, Dep&, int>;
  Product(Journal& journal, Dep& dep, int number) : Owner(&journal), Used(&dep), Number(number) {}
  Journal* Owner;
  Dep* Used;
  int Number;
};
// The parameters after Product are those of Create, in that order. The inherited constructor lets
// the container build the factory like other types.
struct ProductFactory : Engine::Di::Factory<Product, Dep&, int> {
  using Engine::Di::Factory<Product, Dep&, int>::Factory;
};

// Keeps the addresses it was given, so a test can see which container built it.
struct UsesContainer {
  using Inject = Ctor<Container&, Engine::Di::Instantiator&>;
  UsesContainer(Container& container, Engine::Di::Instantiator& instantiator)
      : Where(&container), Maker(&instantiator) {}
  Container* Where;
  Engine::Di::Instantiator* Maker;
};

// Remembers which Dep it received, to tell a parent's bindings from a child's.
struct ParentService {
  using Inject = Ctor<Dep&>;
  explicit ParentService(Dep& dep) : Used(&dep) {}
  Dep* Used;
};

class ContainerTest : public Engine::Testing::RuntimeTest {
 protected:
  // Shared because BindInstance takes a shared pointer. As a fixture member it is still there when
  // the containers local to a test are destroyed.
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

TEST_F(ContainerTest, LazyBindingsAreMadeOnFirstUseAndEagerOnesAtStart) {
  Container c;
  c.BindInstance(journal);
  c.Bind<Counted>().AsSingle();
  c.Bind<Eager>().AsSingle().NonLazy();
  // Binding alone constructs nothing, not even the NonLazy type.
  EXPECT_TRUE(journal->Lines.empty());
  c.Start();
  EXPECT_EQ(journal->Lines, std::vector<std::string>{"Eager"});
  // The string names who is asking and appears in error messages; it does not affect what is
  // resolved.
  auto first = c.Resolve<Counted>("test");
  auto second = c.Resolve<Counted>("test");
  EXPECT_EQ(first, second);
  EXPECT_EQ(journal->Count("Counted"), 1);
  EXPECT_EQ(journal->Count("Eager"), 1);
}

TEST_F(ContainerTest, InterfacesAndSelfShareTheOneInstance) {
  Container c;
  c.Bind<Both>().As<IFirst, ISecond>().AsSingle();
  auto self = c.Resolve<Both>("test");
  auto first = c.Resolve<IFirst>("test");
  auto second = c.Resolve<ISecond>("test");
  // The cast applies the same base offset as the container should, so equal pointers mean one
  // shared object and not a second Both.
  EXPECT_EQ(first.get(), static_cast<IFirst*>(self.get()));
  EXPECT_EQ(second.get(), static_cast<ISecond*>(self.get()));
  EXPECT_EQ(second->Second(), 2);  // the pointer is adjusted to the second base
  EXPECT_EQ(dynamic_cast<Both*>(second.get())->Value, 7);
}

TEST_F(ContainerTest, ToBindsOnlyTheContract) {
  Container c;
  c.Bind<ISecond>().To<Both>().AsSingle();
  EXPECT_EQ(c.Resolve<ISecond>("test")->Second(), 2);
  // To leaves the concrete type unbound, unlike As, which keeps it resolvable next to its
  // interfaces.
  EXPECT_FALSE(c.HasBinding<Both>());
  EXPECT_THROW((void)c.Resolve<Both>("test"), ResolveError);
}

TEST_F(ContainerTest, ExistingInstancesAreSharedAndNotDisposed) {
  // Made outside the block so that it outlives the container and can be examined afterwards.
  auto given = std::make_shared<Life<5>>(*journal);
  {
    Container c;
    c.BindInstance(journal);
    c.Bind<Life<5>>().FromInstance(given);
    c.Start();  // initialises it: it is one of the container's single instances
    EXPECT_EQ(c.Resolve<Life<5>>("test"), given);
  }
  // There is no "dispose 5" or "delete 5", because the container did not make this object. The use
  // count of 1 shows that it has also let go of its share.
  EXPECT_EQ(journal->Lines, (std::vector<std::string>{"new 5", "init 5"}));
  EXPECT_EQ(given.use_count(), 1);
}

TEST_F(ContainerTest, ConstructorTakesExplicitArgumentsBeforeBindings) {
  Container c;
  c.Bind<Dep>().AsSingle();
  auto mine = std::make_shared<Dep>();
  mine->Id = 9;
  // Arguments are matched by type and not by position: the Dep comes last here but fills the first
  // constructor parameter, and the string literal fills the std::string one.
  c.Bind<Service>().AsSingle().WithArguments(2.5f, "scalpel", mine);
  auto s = c.Resolve<Service>("test");
  auto bound = c.Resolve<Dep>("test");
  EXPECT_EQ(s->Shared, mine);      // shared_ptr<Dep> takes the explicit argument
  EXPECT_EQ(s->Ref, bound.get());  // the argument is used once; the rest come from the container
  EXPECT_EQ(s->Ptr, bound.get());
  EXPECT_FLOAT_EQ(s->Speed, 2.5f);
  EXPECT_EQ(s->Label, "scalpel");
}

TEST_F(ContainerTest, ErrorsNameTheTypeAndTheRequester) {
  Container c;
  c.Bind<NeedsMissing>().AsSingle();
  c.Bind<NeedsNumber>().AsSingle();
  struct Case {
    std::function<void()> Resolve;
    std::string Message;
  };
  // The cases are a direct request, a dependency one level down, a plain value without an
  // argument, and an abstract type. The requester differs between the first two although the same
  // binding is absent.
  const Case cases[] = {
      {[&] { (void)c.Resolve<IMissing>("Bar.Construct"); },
       "No binding for 'DiTest::IMissing' (asked by 'Bar.Construct')"},
      {[&] { (void)c.Resolve<NeedsMissing>("test"); },
       "No binding for 'DiTest::IMissing' (asked by 'DiTest::NeedsMissing')"},
      {[&] { (void)c.Resolve<NeedsNumber>("test"); },
       "No argument of type 'int' was given (asked by 'DiTest::NeedsNumber')"},
      {[&] { (void)c.Instantiate<ISecond>(); }, "'DiTest::ISecond' is abstract"},
  };
  for (const Case& k : cases) {
    try {
      k.Resolve();
      // Reached only if nothing was thrown, so a case that wrongly succeeds cannot pass unnoticed.
      ADD_FAILURE() << "no error for: " << k.Message;
    } catch (const ResolveError& e) {
      // Searches for the text instead of comparing all of it, so a message may carry more detail
      // around it.
      EXPECT_NE(std::string(e.what()).find(k.Message), std::string::npos) << e.what();
    }
  }
  // TryResolve answers null for an absent binding where Resolve throws, which suits optional
  // dependencies.
  EXPECT_EQ(c.TryResolve<IMissing>(), nullptr);
}

TEST_F(ContainerTest, CycleIsAnErrorNamingTheChainAndLeavesTheContainerUsable) {
  Container c;
  c.Bind<CycleA>().AsSingle();
  c.Bind<CycleB>().AsSingle();
  // Stands outside the cycle, to prove below that unrelated types still resolve.
  c.Bind<Dep>().AsSingle();
  try {
    (void)c.Resolve<CycleA>("test");
    ADD_FAILURE() << "a cycle resolved";
  } catch (const ResolveError& e) {
    EXPECT_NE(std::string(e.what()).find("Dependency cycle: DiTest::CycleA -> DiTest::CycleB -> DiTest::CycleA"),
              std::string::npos)
        << e.what();
  }
  // Entering the cycle from the other end must fail too. The first failure has to clear its record
  // of types under construction, or the later resolve of Dep could be affected.
  EXPECT_THROW((void)c.Resolve<CycleB>("test"), ResolveError);
  EXPECT_EQ(c.Resolve<Dep>("test")->Id, 42);
}

TEST_F(ContainerTest, InitialiseInBindingOrderDisposeAndReleaseInReverseCreationOrder) {
  {
    Container c;
    c.BindInstance(journal);
    // Bound first and eager, but it needs Life<1>, so creation runs 1, Built, 2, 3 while
    // initialisation follows the binding order 1, 2, 3. Built is not Initializable and has no
    // "init" entry.
    c.Bind<Built>().AsSingle().NonLazy();
    c.Bind<Life<1>>().AsSingle();
    c.Bind<Life<2>>().AsSingle();
    c.Bind<Life<3>>().AsSingle();  // never eager, but Initializable: made at start too
    c.Start();
    (void)c.Resolve<Life<2>>("test");
    c.Dispose();
    c.Dispose();  // once only
    EXPECT_THROW((void)c.Resolve<Counted>("test"), ResolveError);
  }
  // The disposals are all finished before the first deletion, so an object may still use its
  // dependencies in Dispose. Built depends on Life<1> and therefore goes before it in both rounds.
  EXPECT_EQ(journal->Lines, (std::vector<std::string>{
                                "new 1",
                                "new Built",
                                "new 2",
                                "new 3",  // creation
                                "init 1",
                                "init 2",
                                "init 3",  // binding order
                                "dispose 3",
                                "dispose 2",
                                "dispose Built",
                                "dispose 1",  // reverse creation
                                "delete 3",
                                "delete 2",
                                "delete Built",
                                "delete 1",
                            }));
}

TEST_F(ContainerTest, DestructionWithoutExplicitEndStillDisposes) {
  {
    Container c;
    c.BindInstance(journal);
    c.Bind<Life<1>>().AsSingle();
    (void)c.Resolve<Life<1>>("test");
  }
  // Start was not called, so there is no "init 1"; disposal does not depend on it.
  EXPECT_EQ(journal->Lines, (std::vector<std::string>{"new 1", "dispose 1", "delete 1"}));
}

TEST_F(ContainerTest, ChildFallsBackToParentAndMayShadowIt) {
  Container parent;
  parent.Bind<Dep>().AsSingle();
  parent.Bind<ParentService>().AsSingle();
  // The child points to its parent, so the parent is declared first and thus destroyed last.
  Container child(&parent, "Scene");
  auto own = std::make_shared<Dep>();
  own->Id = 3;
  child.BindInstance(own);
  child.Bind<Counted>().AsSingle();
  child.BindInstance(journal);

  // The child's own binding is found before the parent is asked, and the parent keeps answering
  // with its own Dep, whose Id is 42.
  EXPECT_EQ(child.Resolve<Dep>("test"), own);
  EXPECT_EQ(parent.Resolve<Dep>("test")->Id, 42);
  // A parent's instance is built from the parent's bindings, never from a child's.
  EXPECT_EQ(child.Resolve<ParentService>("test")->Used, parent.Resolve<Dep>("test").get());
  // Falling back returns the parent's single instance; the child does not make a copy of its own.
  EXPECT_EQ(child.Resolve<ParentService>("test"), parent.Resolve<ParentService>("test"));
  // Lookup goes up and not down: the child sees its parent's bindings, but the parent knows
  // nothing of Counted.
  EXPECT_FALSE(parent.HasBinding<Counted>());
  EXPECT_TRUE(child.HasBinding<ParentService>());
}

TEST_F(ContainerTest, SecondBindingOfAContractIsRefusedAndTheFirstKept) {
  ExpectErrors();
  Container c;
  auto first = std::make_shared<Dep>();
  c.BindInstance(first);
  c.Bind<Dep>().AsSingle();
  c.Bind<Both>().As<IFirst>().AsSingle();
  // IFirst was already bound by As above, so this one is refused. If it had replaced the first,
  // IFirst would lead to a different object than Both.
  c.Bind<IFirst>().To<Both>().AsSingle();
  EXPECT_EQ(c.Resolve<Dep>("test"), first);
  EXPECT_EQ(c.Resolve<IFirst>("test").get(), static_cast<IFirst*>(c.Resolve<Both>("test").get()));
  // One error for the second Dep and one for the second IFirst.
  EXPECT_EQ(log.CountErrors(), 2u);
  EXPECT_TRUE(log.ContainsError("'DiTest::Dep' is already bound"));
}

TEST_F(ContainerTest, BadBindingInputIsRefusedWithAnError) {
  ExpectErrors();
  Container c;
  c.Bind<Dep>().FromInstance(std::shared_ptr<Dep>());
  c.Bind<Counted>().FromMethod(nullptr);
  // An int is wanted, so 1 is used and 2.0 is left over. This is noticed when the object is built
  // and not here, which is why the count below is still 2.
  c.Bind<NeedsNumber>().AsSingle().WithArguments(1, 2.0);
  EXPECT_EQ(log.CountErrors(), 2u);
  EXPECT_EQ(c.Resolve<Dep>("test")->Id, 42);  // the binding stayed a plain one
  (void)c.Resolve<NeedsNumber>("test");
  // The surplus argument is reported but does not stop the resolve above, which would otherwise
  // have thrown.
  EXPECT_TRUE(
      log.ContainsError("an argument of type 'double' matches no constructor parameter of 'DiTest::NeedsNumber'"));
}

TEST_F(ContainerTest, FromMethodIsCalledOnceAndOwned) {
  Container c;
  int calls = 0;
  c.BindInstance(journal);
  c.Bind<IFirst>().To<Both>().FromMethod([&calls](Container&) {
    ++calls;
    return std::make_shared<Both>();
  });
  c.Bind<Life<4>>().FromMethod(
      [](Container& from) { return std::make_shared<Life<4>>(*from.Resolve<Journal>("method")); });
  // Two resolves give the same object, so the method serves as the maker of a single instance and
  // runs once.
  EXPECT_EQ(c.Resolve<IFirst>("test"), c.Resolve<IFirst>("test"));
  EXPECT_EQ(calls, 1);
  (void)c.Resolve<Life<4>>("test");
  c.Dispose();
  // An object made by the method belongs to the container and is disposed with it, in contrast to
  // one passed to FromInstance.
  EXPECT_EQ(journal->Count("dispose 4"), 1);
}

TEST_F(ContainerTest, FactoryMakesANewObjectPerCallWithItsArgumentsAndInjectsTheRest) {
  Container c;
  c.BindInstance(journal);
  c.Bind<ProductFactory>().AsSingle();
  auto factory = c.Resolve<ProductFactory>("test");
  // Dep has no binding in this container, so the factory can get it only from Create. It is passed
  // by reference and the products keep its address.
  Dep mine;
  auto a = factory->Create(mine, 1);
  auto b = factory->Create(mine, 2);
  // The factory itself is a single instance, but each of the two calls makes its own product.
  EXPECT_NE(a, b);
  EXPECT_EQ(a->Used, &mine);
  EXPECT_EQ(a->Owner, journal.get());
  EXPECT_EQ(a->Number, 1);
  EXPECT_EQ(b->Number, 2);
}

TEST_F(ContainerTest, ContainerAndInstantiatorAreAlwaysAvailable) {
  Container parent;
  parent.Bind<UsesContainer>().AsSingle();
  Container child(&parent, "Scene");
  child.Bind<Counted>().AsSingle();
  auto uses = child.Resolve<UsesContainer>("test");
  EXPECT_EQ(uses->Where, &parent);  // the container that holds the binding builds it
  EXPECT_EQ(uses->Maker, &parent.GetInstantiator());
  // Asked directly, a container answers with itself and not with its parent, though nobody bound
  // it.
  EXPECT_EQ(child.TryResolve<Container>().get(), &child);
}

}  // namespace DiTest
