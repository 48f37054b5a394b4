/*
 * Runs a scene: builds and copies object trees, calls component hooks in a fixed order, steps
 * routines and frees what was removed. New components pass from creation through enabling into
 * unstarted_, then runStarts moves them to joining_ and refreshCallers into the lists that frame()
 * walks. Removal has two stages: hooks run and flags are set first, while the memory stays until
 * the end of endOfFrame, after the lists holding raw pointers have been cleaned. One rising
 * sequence number orders objects and components, and the binary searches depend on lists staying
 * sorted by it.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kMaxPhysicsStepsPerFrame = 120;
const std::string kUntagged = "Untagged";

// The subtree with children before their parents, the order removal runs hooks in.
std::vector<Object*> childrenFirst(Object& root) {
    // Parents are gathered first and the result is reversed. For A with children B and C, and D
    // under B, the walk gives A, C, B, D and the caller gets D, B, C, A.
    std::vector<Object*> order;
    std::vector<Object*> stack{&root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (Object* c : o->children()) stack.push_back(c);
    }
    std::reverse(order.begin(), order.end());
    return order;
}
// Most callers are passed over (a disabled animator, an effect on an inactive object), so the loops
// wait on one component and its object after another: ask for them a few callers ahead. Hints
// only; every listed caller is alive, so reading its object's address is safe. Forced inline: GCC
// takes a function that only prefetches for one without effects and drops the call.
[[gnu::always_inline]] inline void fetchAhead(const CallerList& callers, size_t i) {
    // Reading the object's address touches the component itself, so the component is fetched
    // earlier: entry 8 is asked for at i = 0, its object at i = 4, and both are used at i = 8.
    constexpr size_t kComponents = 8, kObjects = 4;
    if (i + kComponents < callers.size()) __builtin_prefetch(callers[i + kComponents]);
    if (i + kObjects < callers.size()) __builtin_prefetch(&callers[i + kObjects]->object());
}
} // namespace

uint64_t Scene::nextStructureVersion() {
    // One count for all scenes, so a scene made where another was freed never repeats its versions.
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

Scene::Scene(SceneHost& host, std::string name, bool dormant)
    : host_(host), runtime_(host.runtime()), name_(std::move(name)), dormant_(dormant) {}

Scene::~Scene() {
    // Set before any hook runs, so that awaken does nothing for objects touched by an onDisable or
    // onDestroy during teardown. Routine frames go first, while the components they may refer to
    // still exist, and systems go last because those hooks may still use them.
    tearingDown_ = true;
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    if (!dormant_) {
        for (Object* root : roots())
            for (Object* o : childrenFirst(*root)) retire(*o);
    }
    objects_.clear();
    systems_.clear();
}

Time& Scene::time() const { return host_.time(); }
Input& Scene::input() const { return host_.input(); }
Prefs& Scene::prefs() const { return host_.prefs(); }

Object& Scene::newObject(const std::string& name, Object* parent) {
    auto* o = new Object(*this, name);
    objects_.emplace_back(o);
    structureChanged();
    o->sequence_ = ++sequence_;
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
        o->activeInHierarchy_ = parent->activeInHierarchy_;
    }
    // Listed at creation, so a parent stands before its children here and closeBuild wakes them in
    // that order. Handles are kept instead of pointers because an object may be gone by then.
    if (buildDepth_ > 0) building_.push_back(o->handle());
    o->addComponent(Registry::global().of<Transform>());
    return *o;
}

Object& Scene::createObject(const std::string& name, Object* parent) { return newObject(name, parent); }

void Scene::registerComponent(Component& c) {
    c.handle_ = HandleTable::acquire(&c);
    c.sequence_ = ++sequence_;
    structureChanged();
    // Filed under the dynamic type, so a list holds components of exactly that class and none of a
    // derived one. The sequence has just been raised, so appending keeps the list sorted.
    byType_[typeid(c)].push_back({c.sequence_, c.handle_});
}

void Scene::queueStart(Component& c) {
    // A component that has started stays in the caller lists while disabled, so enabling it again
    // needs no new entry here.
    if (c.started_ || dormant_ || &c == c.object_->transform_) return;
    unstarted_.push_back(c.handle_);
}

void Scene::awaken(Object& object, bool activated) {
    if (dormant_ || tearingDown_) return;
    if (buildDepth_ > 0) {
        if (std::find(building_.begin(), building_.end(), object.handle()) == building_.end())
            building_.push_back(object.handle());
        return;
    }
    // Walked by index with the size read anew, since a hook may add components and move the
    // vector's storage. The object's state is also tested on each turn, because a hook may
    // deactivate or remove it.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        if (!object.activeInHierarchy_ || object.removalPending_) return;
        Component* c = object.components_[i].get();
        if (c->destroyPending_) continue;
        if (!c->created_) {
            // Set before the hook, so a nested awaken of the same object does not run onCreate
            // again.
            c->created_ = true;
            c->onCreate();
            if (c->enabled_ && object.activeInHierarchy_ && !c->destroyPending_) enable(*c);
        } else if (activated && c->enabled_) {
            enable(*c);
        }
    }
}

void Scene::enable(Component& c) {
    c.onEnable();
    queueStart(c);
}

void Scene::closeBuild() {
    if (--buildDepth_ > 0) return;
    std::vector<Handle> objects;
    // Taken out before hooks run, so a build opened and closed inside a hook fills and empties its
    // own list instead of changing the one being walked.
    objects.swap(building_);
    for (Handle h : objects)
        if (Object* o = HandleTable::object(h)) awaken(*o);
}

void Scene::Build::abandon() {
    Scene* s = scene_;
    // Without this the destructor would call closeBuild and lower buildDepth_ a second time.
    scene_ = nullptr;
    std::vector<Handle> objects;
    if (--s->buildDepth_ == 0)
        objects.swap(s->building_);
    else
        objects = s->building_;
    // Drop without hooks, children first (they were created after their parents).
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (Object* o = HandleTable::object(*it)) {
            o->removalPending_ = true;
            s->destroyNow(*o);
        }
    if (s->buildDepth_ > 0) {
        auto& b = s->building_;
        b.erase(std::remove_if(b.begin(), b.end(), [](Handle h) { return !HandleTable::object(h); }),
                b.end());
    }
}

std::vector<Object*> Scene::roots() const {
    std::vector<Object*> out;
    for (auto& o : objects_)
        if (!o->parent_ && !o->destroyed_) out.push_back(o.get());
    return out;
}

Object* Scene::findObject(const std::string& name) const {
    for (auto& o : objects_)
        if (o->name_ == name && o->activeInHierarchy_ && !o->destroyed_) return o.get();
    return nullptr;
}

std::vector<Object*> Scene::findWithTag(const std::string& tag) const {
    std::vector<Object*> out;
    // The default tag has no list, so this query has to scan every object; other tags cost only
    // the length of their own list.
    if (tag == kUntagged) {
        for (auto& o : objects_)
            if (o->tag_ == tag && o->activeInHierarchy_ && !o->destroyed_) out.push_back(o.get());
        return out;
    }
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return out;
    for (Object* o : it->second)
        if (o->activeInHierarchy_ && !o->destroyed_) out.push_back(o);
    return out;
}

std::vector<Object*>::iterator Scene::placeIn(std::vector<Object*>& list, uint64_t sequence) {
    return std::lower_bound(list.begin(), list.end(), sequence,
                            [](const Object* o, uint64_t s) { return o->sequence_ < s; });
}

// Expects tag_ to hold the new tag already. The object is inserted by sequence rather than
// appended: retagging object 3 into a list of 1 and 7 gives 1, 3, 7, which keeps the search in
// placeIn valid.
void Scene::retag(Object& object, const std::string& oldTag) {
    unlistTag(object, oldTag);
    if (object.tag_ == kUntagged) return;
    auto& list = byTag_[object.tag_];
    list.insert(placeIn(list, object.sequence_), &object);
}

void Scene::unlistTag(Object& object, const std::string& tag) {
    if (tag == kUntagged) return;
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return;
    if (auto pos = placeIn(it->second, object.sequence_); pos != it->second.end() && *pos == &object)
        it->second.erase(pos);
}

// Only the first active object of the name is tried. If it has no handler the call fails, even
// when a later object of the same name has one.
bool Scene::sendMessageTo(const std::string& objectName, const std::string& method, const Arg& arg) {
    Object* o = findObject(objectName);
    if (!o) {
        logWarn("message ", method, " for object \"", objectName, "\": no active object of that name");
        return false;
    }
    if (!o->sendMessage(method, arg)) {
        logWarn("message ", method, " for object \"", objectName, "\": no component handles it");
        return false;
    }
    return true;
}

// ---- copying ----

Object& Scene::cloneTree(const Object& original, Object* parent, CopyContext& map,
                         std::vector<std::pair<Component*, const Component*>>& pairs) {
    Object& o = newObject(original.name_, parent);
    o.tag_ = original.tag_;
    // Passing the default tag as the old one makes the unlisting do nothing, so this only enters
    // the copy under its new tag.
    retag(o, kUntagged);
    o.layer_ = original.layer_;
    o.activeSelf_ = original.activeSelf_;
    // newObject took the parent's state alone; the copied activeSelf_ has to be combined with it
    // here, before any child inherits the result.
    o.activeInHierarchy_ = original.activeSelf_ && (!parent || parent->activeInHierarchy_);
    map.map[original.handle()] = o.handle();
    // newObject has already given the copy its Transform, so the original's is paired with that
    // one and skipped in the loop below.
    pairs.emplace_back(o.transform_, original.transform_);
    map.map[original.transform_->handle()] = o.transform_->handle();
    for (auto& c : original.components_) {
        if (c.get() == original.transform_ || c->destroyPending_) continue;
        Component& copy = o.addComponent(c->type());
        copy.enabled_ = c->enabled_;
        map.map[c->handle()] = copy.handle();
        pairs.emplace_back(&copy, c.get());
    }
    for (Object* child : original.children_)
        if (!child->destroyed_) cloneTree(*child, &o, map, pairs);
    return o;
}

Object& Scene::copy(const Object& original, Object* parent) {
    Build build(*this);
    CopyContext map;
    std::vector<std::pair<Component*, const Component*>> pairs;
    Object& root = cloneTree(original, parent, map, pairs);
    // Fields are copied only once the whole tree exists and the map is full. A root's field naming
    // its last child could not be remapped while that child had no copy.
    for (auto [dst, src] : pairs)
        for (auto& f : src->type().fields) f->copy(*dst, *src, map);
    return root;
}

Object& Scene::copy(const Object& original, Vec3 position, float rotationZ, Object* parent) {
    // This outer build holds the hooks back until the pose is set: the build inside the other
    // copy() only lowers the depth from 2 to 1, so onCreate sees the final position.
    Build build(*this);
    Object& root = copy(original, parent);
    root.transform().setPosition(position);
    root.transform().setRotationZ(rotationZ);
    return root;
}

// ---- removal ----

void Scene::remove(Object& object, float delay) {
    if (object.destroyed_) return;
    // A delayed request leaves removalPending_ clear, so an immediate one can still overtake it.
    // Asked at time 2 with a delay of 0.5, it falls due at 2.5; zero or a negative delay goes
    // straight to the pending list.
    if (delay > 0) {
        timedRemoval_.push_back({&object, time().time + delay});
        return;
    }
    if (object.removalPending_) return;
    object.removalPending_ = true;
    pendingRemoval_.push_back(&object);
}

void Scene::remove(Component& component) {
    // The Transform cannot be removed alone. Asking twice for another component queues two
    // handles, and the second stops at the destroyPending_ test in destroyComponentNow.
    if (component.destroyPending_ || dynamic_cast<Transform*>(&component)) return;
    pendingComponentRemoval_.push_back(component.handle());
}

void Scene::retire(Object& o) {
    if (o.destroyed_) return;
    // Last added goes first, so the Transform, added by newObject, outlasts the components that
    // may still read it in their hooks.
    for (size_t i = o.components_.size(); i-- > 0;) {
        Component* c = o.components_[i].get();
        if (c->destroyPending_ && !c->created_) continue;
        if (!dormant_ && c->created_) {
            if (c->enabled_ && o.activeInHierarchy_) c->onDisable();
            c->onDestroy();
        }
        stopRoutines(*c);
        c->destroyPending_ = true;
    }
    // The object stays allocated, merely marked, until freeRetired. The mark also makes a second
    // retire return at once, as when a parent and its child were both asked to be removed.
    o.destroyed_ = true;
    retiredSince_ = true;
    retiredObjects_.push_back(&o);
    structureChanged();
}

void Scene::destroyNow(Object& object) {
    // The whole subtree is retired before the root is unlinked, so hooks still see it under its
    // parent.
    for (Object* o : childrenFirst(object)) retire(*o);
    if (object.parent_) {
        auto& siblings = object.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
        object.parent_ = nullptr;
    }
}

void Scene::destroyComponentNow(Component& c) {
    if (c.destroyPending_) return;
    if (!dormant_ && c.created_) {
        if (c.enabled_ && c.object().activeInHierarchy_) c.onDisable();
        c.onDestroy();
    }
    stopRoutines(c);
    c.destroyPending_ = true;
    retiredSince_ = true;
    // The owner lives on, so it is noted here for the sweep to find the component without
    // searching every object.
    trimmedObjects_.push_back(c.object_);
    structureChanged();
}

void Scene::endOfFrame() {
    // One pass, keeping the order in which the removals were asked for.
    size_t kept = 0;
    for (size_t i = 0; i < timedRemoval_.size(); ++i) {
        TimedRemoval& r = timedRemoval_[i];
        if (!r.object) continue;
        if (r.at <= time().time + 1e-9) {
            remove(*r.object);
            continue;
        }
        // Closes the gaps left by entries that are due or whose object is gone: if the second of
        // three is dropped, the third moves to index 1 and the resize leaves two.
        if (kept != i) timedRemoval_[kept] = std::move(r);
        ++kept;
    }
    timedRemoval_.resize(kept);
    // Hooks may ask for more removals; keep going until none is left.
    while (!pendingRemoval_.empty() || !pendingComponentRemoval_.empty()) {
        std::vector<Handle> comps;
        // Swapped out because the hooks run below may push to the member list, which would
        // invalidate the iteration; what they add is handled on the next turn of the outer loop.
        comps.swap(pendingComponentRemoval_);
        for (Handle h : comps)
            if (Component* c = HandleTable::component(h)) destroyComponentNow(*c);
        std::vector<Ref<Object>> objs;
        objs.swap(pendingRemoval_);
        for (auto& r : objs)
            if (Object* o = r.get(); o && !o->destroyed_) destroyNow(*o);
    }
    // Free what was retired; handles go stale here.
    if (!retiredSince_) return;
    retiredSince_ = false;
    structureChanged();
    auto bySequence = [](const Object* a, const Object* b) { return a->sequence_ < b->sequence_; };
    // Retirement ran children first, but freeRetired walks objects_ by rising sequence and matches
    // this list beside it, so both must have the same order.
    std::sort(retiredObjects_.begin(), retiredObjects_.end(), bySequence);
    std::sort(trimmedObjects_.begin(), trimmedObjects_.end(), bySequence);
    // An object that lost two components was noted twice; sorting has made the duplicates
    // neighbours, which is what unique needs.
    trimmedObjects_.erase(std::unique(trimmedObjects_.begin(), trimmedObjects_.end()), trimmedObjects_.end());
    // Must come before freeing, as it reads the type, order and sequence of the components about
    // to go.
    dropRetiredFromLists();
    freeRetired();
}

void Scene::dropRetiredFromLists() {
    std::vector<Component*> gone;
    for (Object* o : retiredObjects_)
        for (auto& c : o->components_) gone.push_back(c.get());
    // A trimmed object that was destroyed as well is skipped, since the loop above has already
    // taken all its components.
    for (Object* o : trimmedObjects_)
        if (!o->destroyed_)
            for (auto& c : o->components_)
                if (c->destroyPending_) gone.push_back(c.get());
    std::vector<CallerList::Entry> keys;
    keys.reserve(gone.size());
    for (Component* c : gone) keys.push_back({c->type_->order, c->sequence_, c});
    std::sort(keys.begin(), keys.end());
    frameCallers_.erase(keys);
    stepCallers_.erase(keys);
    // joining_ holds raw pointers, so a component started but not yet merged would otherwise
    // dangle after the sweep.
    std::erase_if(joining_, [](Component* c) { return c->destroyPending_ || c->object_->destroyed_; });
    for (Object* o : retiredObjects_) unlistTag(*o, o->tag_);
    // Each type's list is in creation order: the gone are found by their sequence, marked, then the
    // lists they were in closed up.
    std::vector<std::vector<TypeEntry>*> touched;
    for (Component* c : gone) {
        auto it = byType_.find(typeid(*c));
        if (it == byType_.end()) continue;
        auto& list = it->second;
        auto at = std::lower_bound(list.begin(), list.end(), c->sequence_,
                                   [](const TypeEntry& e, uint64_t s) { return e.sequence < s; });
        if (at == list.end() || at->sequence != c->sequence_) continue;
        // An empty handle marks the entry while its sequence stays, so later binary searches in
        // the same list still work. Erasing once per list afterwards avoids shifting it for each
        // component.
        at->handle = Handle{};
        if (std::find(touched.begin(), touched.end(), &list) == touched.end()) touched.push_back(&list);
    }
    for (auto* list : touched) std::erase_if(*list, [](const TypeEntry& e) { return !e.handle; });
}

// Components of live objects first, then the objects, each in creation order as a sweep over every
// object would free them: the handle slots they give back are taken again in that order.
void Scene::freeRetired() {
    // Has to run before the objects below are freed, because it reads destroyed_ through pointers
    // that may name some of them.
    for (Object* o : trimmedObjects_) {
        if (o->destroyed_) continue;
        auto& cs = o->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->destroyPending_; }), cs.end());
    }
    trimmedObjects_.clear();
    if (!retiredObjects_.empty()) {
        auto first = std::lower_bound(objects_.begin(), objects_.end(), retiredObjects_.front()->sequence_,
                                      [](const std::unique_ptr<Object>& o, uint64_t s) { return o->sequence_ < s; });
        size_t out = size_t(first - objects_.begin()), next = 0;
        // Both lists rise by sequence, so one index into the retired is enough. With objects 1, 4,
        // 7, 9 and 4 and 9 retired, the walk starts at index 1, frees 4, moves 7 into its place,
        // frees 9 and leaves 1, 7.
        for (size_t i = out; i < objects_.size(); ++i) {
            if (next < retiredObjects_.size() && objects_[i].get() == retiredObjects_[next]) {
                objects_[i].reset();
                ++next;
                continue;
            }
            if (out != i) objects_[out] = std::move(objects_[i]);
            ++out;
        }
        objects_.resize(out);
    }
    retiredObjects_.clear();
}

// ---- frame loop ----

// Newcomers are merged in and the components whose hook turned out to be the default dropped; the
// rest of the lists stays as it is.
void Scene::refreshCallers() {
    if (!joining_.empty()) {
        std::vector<CallerList::Entry> newcomers, frame, step;
        newcomers.reserve(joining_.size());
        for (Component* c : joining_) newcomers.push_back({c->type_->order, c->sequence_, c});
        joining_.clear();
        std::sort(newcomers.begin(), newcomers.end());
        for (const CallerList::Entry& e : newcomers) {
            // A component can go into one list and not the other, as each hook has its own flag.
            if (!e.component->frameEmpty_) frame.push_back(e);
            if (!e.component->stepEmpty_) step.push_back(e);
        }
        frameCallers_.merge(frame);
        stepCallers_.merge(step);
    }
    if (!callersDirty_) return;
    callersDirty_ = false;
    frameCallers_.eraseIf([](const Component* c) { return c->frameEmpty_; });
    stepCallers_.eraseIf([](const Component* c) { return c->stepEmpty_; });
}

// Only components enabled since the last pass wait here (one enabled twice may be listed twice); one
// disabled again before its start leaves the list and comes back with its next onEnable.
void Scene::runStarts() {
    if (unstarted_.empty()) return;
    std::vector<Component*> ready;
    std::vector<Handle> queued;
    // Components enabled by an onStart below land in the emptied member list and wait for the next
    // pass.
    queued.swap(unstarted_);
    for (Handle h : queued) {
        Component* c = HandleTable::component(h);
        if (c && !c->started_ && c->isActiveAndEnabled()) ready.push_back(c);
    }
    // Execution order decides first, then age: order 0 with sequence 9 starts before order 5 with
    // sequence 2.
    std::stable_sort(ready.begin(), ready.end(), [](Component* a, Component* b) {
        if (a->type_->order != b->type_->order) return a->type_->order < b->type_->order;
        return a->sequence_ < b->sequence_;
    });
    for (Component* c : ready) {
        // Tested again because an earlier onStart may have disabled this component, and because a
        // component queued twice appears twice in ready.
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        if (!dynamic_cast<Transform*>(c)) joining_.push_back(c);
        c->onStart();
    }
}

void Scene::frame() {
    Time& t = time();
    RoutineClock clock{t.time, t.unscaledTime, t.frameCount};
    RoutineClock* previousClock = RoutineClock::current();
    // The clock lives on this call's stack, so the previous pointer must be put back before
    // returning or later awaiters would read a dead frame.
    RoutineClock::current() = &clock;

    accumulator_ += t.deltaTime;
    int steps = 0;
    // With a fixed step of 0.02 and 0.05 accumulated, two steps run and about 0.01 is carried
    // over. The small tolerance keeps rounding from delaying a step that is due; the slightly
    // negative rest it can leave is set to 0 after the loop.
    while (t.fixedDeltaTime > 0 && accumulator_ + 1e-6f >= t.fixedDeltaTime) {
        // Past 120 steps the remaining backlog is dropped instead of carried over, so one very
        // long frame does not burden the following ones.
        if (++steps > kMaxPhysicsStepsPerFrame) {
            accumulator_ = 0;
            break;
        }
        // Read once per turn, so a hook that changes fixedDeltaTime does not alter the step being
        // run or the amount taken off the accumulator.
        float step = t.fixedDeltaTime;
        runStarts();
        float frameDelta = t.deltaTime;
        // Hooks that read deltaTime get the step length during the step; the frame's own value is
        // restored before onFrame.
        t.deltaTime = step;
        t.inPhysicsStep = true;
        refreshCallers();
        size_t n = stepCallers_.size();
        for (size_t i = 0; i < n; ++i) {
            fetchAhead(stepCallers_, i);
            Component* c = stepCallers_[i];
            if (c->started_ && !c->stepEmpty_ && c->isActiveAndEnabled()) {
                c->onPhysicsStep();
                // The list is not touched while it is being walked; the flag makes the next
                // refreshCallers drop the component.
                if (c->stepEmpty_) callersDirty_ = true;
            }
        }
        // By index, because a step may create a system through system(), which appends to this
        // vector.
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->physicsStep(step);
        t.inPhysicsStep = false;
        t.deltaTime = frameDelta;
        accumulator_ -= step;
    }
    if (accumulator_ < 0) accumulator_ = 0;

    runStarts();
    refreshCallers();
    size_t n = frameCallers_.size();
    for (size_t i = 0; i < n; ++i) {
        fetchAhead(frameCallers_, i);
        Component* c = frameCallers_[i];
        if (c->started_ && !c->frameEmpty_ && c->isActiveAndEnabled()) {
            c->onFrame();
            if (c->frameEmpty_) callersDirty_ = true;
        }
    }
    runRoutines();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->lateFrame();
    host_.drawScene(*this);
    RoutineClock::current() = previousClock;
}

// ---- routines ----

RoutineId Scene::startRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    // Refused with id 0, which no routine gets as ids start at 1. The handle was already released,
    // so its frame has to be destroyed here.
    if (dormant_ || owner.destroyPending_ || !owner.object().activeInHierarchy()) {
        h.destroy();
        return 0;
    }
    RoutineClock clock{time().time, time().unscaledTime, time().frameCount};
    RoutineClock* previous = RoutineClock::current();
    // Outside frame() no clock may be set, and the first wait would dereference null, so a local
    // one is lent for this resume.
    if (!previous) RoutineClock::current() = &clock;
    RoutineId id = nextRoutine_++;
    h.resume(); // up to the first suspension, like a plain call
    RoutineClock::current() = previous;
    if (h.done()) {
        h.destroy();
        return id;
    }
    routines_.push_back({id, owner.handle(), h});
    return id;
}

void Scene::stopRoutine(RoutineId id) {
    for (auto& r : routines_)
        if (r.id == id && !r.finished) {
            r.finished = true;
            // A coroutine cannot be destroyed while its body is executing. One that stops itself
            // is only marked, and runRoutines destroys it after resume returns.
            if (r.handle && r.handle != running_) {
                r.handle.destroy();
                r.handle = nullptr;
            }
        }
}

void Scene::stopRoutines(const Component& owner) {
    for (auto& r : routines_)
        if (r.owner == owner.handle() && !r.finished) {
            r.finished = true;
            if (r.handle && r.handle != running_) {
                r.handle.destroy();
                r.handle = nullptr;
            }
        }
}

void Scene::runRoutines() {
    const Time& t = time();
    // Routines started during this pass are appended beyond n and first checked in the next one.
    // Such a push may move the vector, hence the indexing and the local copy of the handle.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        if (routines_[i].finished) continue;
        Component* owner = HandleTable::component(routines_[i].owner);
        if (!owner || owner->destroyPending_ || !owner->object().activeInHierarchy()) {
            routines_[i].finished = true;
            routines_[i].handle.destroy();
            routines_[i].handle = nullptr;
            continue;
        }
        Routine::Handle h = routines_[i].handle;
        auto& p = h.promise();
        using W = Routine::promise_type::Wait;
        bool ready = false;
        switch (p.wait) {
        case W::None:
            ready = true;
            break;
        case W::GameTime:
            ready = t.time + 1e-9 >= p.until;
            break;
        case W::RealTime:
            ready = t.unscaledTime + 1e-9 >= p.until;
            break;
        case W::Frame:
            // A NextFrame awaited at frame 7 is ready from frame 8 on.
            ready = t.frameCount > p.frame;
            break;
        case W::Until:
            ready = p.predicate && p.predicate();
            break;
        }
        if (!ready) continue;
        // Cleared so the old condition does not linger; the next awaiter writes its own.
        p.wait = W::None;
        running_ = h;
        h.resume();
        running_ = nullptr;
        if (h.done() || routines_[i].finished) {
            routines_[i].finished = true;
            h.destroy();
            routines_[i].handle = nullptr;
        }
    }
    // Entries are erased only here, after the walk; stopping a routine elsewhere just marks it, so
    // the indices above stay valid.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& r) { return r.finished; }),
                    routines_.end());
}

} // namespace engine
