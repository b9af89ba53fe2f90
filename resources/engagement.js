// The engine of Kestrelon Engagement: it loads the project's nudges and decides which step is on screen.
// The native side draws, and reports what the user and the host app do. docs/nudge-file.md describes the rules.
//
// Every call from outside only changes state. `settle` then brings the screen, the timers, the debug tools and the
// integrations in line with that state, so an integration that calls back in never meets a half-made change.

// ---- State ----------------------------------------------------------------------------------------------------------

/** What the host app has told us. It outlasts a boot. */
const host = { apiKey: "", serverUrl: "", locale: undefined, refreshSeconds: 0, themeMode: undefined, screen: "" };
const callbacks = new Map();
let isEnabled = true;

/** The server's last good answer. */
let project = indexedProject({ theme: {}, isTestUser: false });

/** `{user, integrations}` from boot to shutdown. */
let login = null;

/** Everything that lives only while a user is booted and the engine is enabled. */
let session = null;

/** A preview or share link that opened the app before it booted. */
let earlyLink = null;

/**
 * What list() answered last, with what it was made of. A host may ask at every turn of its loop, and making the items
 * of tens of thousands of nudges takes a while, so after a change only the items of the nudges that it may have
 * touched are made again: those under way now or at the last answer, the one previewed then or now, and those whose
 * record changed meanwhile (`relisted`).
 */
let listed = null;
const relisted = new Set();

/**
 * The variant ids that were under way, previewed or given a record at any settling since the items of a project's
 * list began to be made with its indexes, a few at a time: `listFrom` makes theirs again.
 */
let preparing = null;

/** A map from variant id to spot that also counts how many wait for each spot. */
class Waiting {
    #spots = new Map();
    #counts = new Map();

    get size() {
        return this.#spots.size;
    }

    has(id) {
        return this.#spots.has(id);
    }

    get(id) {
        return this.#spots.get(id);
    }

    set(id, spot) {
        this.delete(id);
        this.#spots.set(id, spot);
        this.#counts.set(spot, (this.#counts.get(spot) ?? 0) + 1);
    }

    delete(id) {
        if (!this.#spots.has(id)) return;
        const spot = this.#spots.get(id);
        this.#spots.delete(id);
        const count = this.#counts.get(spot) - 1;
        if (count > 0) this.#counts.set(spot, count);
        else this.#counts.delete(spot);
    }

    clear() {
        this.#spots.clear();
        this.#counts.clear();
    }

    spots() {
        return this.#counts.keys();
    }
}

function makeSession() {
    return {
        history: readHistory(),
        runs: new Map(), // variant id -> the user's way through that nudge
        due: new Set(), // triggered, but not started yet
        eligible: new Waiting(), // due and found eligible since: variant id -> the spot that it waits for, once known
        sweep: null, // the listeners of an event that are yet to be asked, and the calls that wait behind them
        spent: new Set(), // started once, so a trigger that still holds does not start them again
        delays: new Map(), // variant id -> timer of an "after_time" trigger
        backlog: [], // calls that wait for the first answer of the server; null afterwards
        preview: null,
        isTestUser: undefined,
        isFetching: false,
        mustFetchAgain: false,
        mustLookAround: false,
        refreshTimer: undefined,
    };
}

// ---- Helpers --------------------------------------------------------------------------------------------------------

const isObject = (value) => typeof value === "object" && value !== null && !Array.isArray(value);
const objectsIn = (value) => (Array.isArray(value) ? value.filter(isObject) : []);
const lookUp = (table, key) => (Object.hasOwn(table, key) ? table[key] : undefined);
const clamp = (value, low, high) => Math.max(low, Math.min(value, high));
const warn = (message) => console.stdout("warn", `Engine: ${message}`);

function parseObject(text) {
    try {
        const value = JSON.parse(text);
        return isObject(value) ? value : undefined;
    } catch {
        return undefined;
    }
}

const UNIT_MS = { second: 1e3, minute: 60e3, hour: 3600e3, day: 86400e3, week: 604800e3 };
const milliseconds = (count, unit) => count * (lookUp(UNIT_MS, unit) ?? UNIT_MS.second);

// ---- Asynchronous natives -------------------------------------------------------------------------------------------

const openCalls = new Map();
let lastCallId = 0;

/**
 * Resolves with `{data, error}`, two texts of which one is empty, or with what `read` makes of them. `read` runs as the
 * reply arrives: the native side allows that turn more time for a longer reply, which reading a large one needs.
 */
function callNative(name, args = {}, read = (reply) => reply) {
    return new Promise((resolve) => {
        const id = String(++lastCallId);
        openCalls.set(id, (reply) => resolve(read(reply)));
        callNativeFunction(name, id, JSON.stringify(args));
    });
}

function onNativeMessage(reply) {
    openCalls.get(reply.id)?.(reply);
    openCalls.delete(reply.id);
}

/** Hands the reply, or what `read` makes of it, to `handle`, unless the session has ended meanwhile. */
function askNative(name, args, handle, read) {
    const asker = session;
    callNative(name, args, read).then(entry((reply) => session === asker && handle(reply)));
}

// ---- Settling -------------------------------------------------------------------------------------------------------

/**
 * Runs `call` now, or, while the listeners of an event are being asked (`fire`), after them and after the calls that
 * already wait, so that every call meets the engine as if the event had been handled at once.
 */
function inOrder(call) {
    return (...args) => runInOrder(call, args);
}

/**
 * A held call is asked again when its turn comes, since another asking may have begun by then. It is held as a call of
 * this function and not of the wrapper: a closure that refers to itself is a cycle, which the engine frees only when it
 * collects garbage, and all that it holds would stay until then, such as the nudges that a call in a later turn is to
 * adopt. A collection looks at every object of the engine at once, and so takes a long turn when there are many.
 */
function runInOrder(call, args) {
    return isHeldBehindSweep(runInOrder, [call, args]) ? undefined : call(...args);
}

/** Puts the call behind the asking of an event's listeners, if one is under way, and says whether it did. */
function isHeldBehindSweep(call, args) {
    if (!session?.sweep) return false;
    session.sweep.held.push(() => call(...args));
    return true;
}

/** Wraps a function that the outside calls. */
function entry(change) {
    return inOrder((...args) => {
        change(...args);
        settle();
    });
}

/** An entry that means nothing before boot, after shutdown or while disabled. */
const sessionEntry = (change) => entry((...args) => session && change(...args));

const MAX_BACKLOG = 200;

/**
 * An entry that needs the nudges. Right after boot it waits for them, so that the app's first events count. Every
 * click of the host comes this way, hence one wrapper in place of three.
 */
function loadedEntry(change) {
    return (...args) => runLoaded(change, args);
}

function runLoaded(change, args) {
    if (isHeldBehindSweep(runLoaded, [change, args])) return;
    if (session && !session.backlog) change(...args);
    else if (session?.backlog.length < MAX_BACKLOG) session.backlog.push(() => change(...args));
    settle();
}

/**
 * An entry that ends the session, and with it the asking of an event's listeners, as it ends a load under way. The
 * calls that wait behind those still run first, in their order: an answer typed before a shutdown is still reported.
 * A shutdown is not held up for long, and the release of the engine that may follow it loses nothing.
 */
function endingEntry(change) {
    const enter = entry(change);
    return (...args) => {
        dropSweeps();
        enter(...args);
    };
}

/** A link may open the app long before it boots, so the latest one is kept until the nudges are there. */
function linkEntry(follow) {
    return entry((...args) => {
        if (session && !session.backlog) follow(...args);
        else if (isEnabled) earlyLink = () => follow(...args);
    });
}

function settle() {
    if (session && !session.backlog) {
        session.runs.forEach(present);
        project.timed.forEach(armTrigger);
        startDue();
        if (session.mustLookAround) lookAround();
        if (session.preview) publishSimulationContext();
    }
    while (outbox.length > 0) outbox.shift()();
    if (!preparing || !session) return;
    session.runs.forEach((_, id) => preparing.add(id));
    preparing.add(session.preview?.nudge.variantId);
}

// ---- Sessions -------------------------------------------------------------------------------------------------------

function init(apiKey, options = {}) {
    const { serverUrl = "", locale, autoRefreshInterval = 0 } = options;
    Object.assign(host, { apiKey, serverUrl, locale, refreshSeconds: autoRefreshInterval });
}

const identityOf = ({ user_id, device_id }) => JSON.stringify(user_id?.trim() ? { user_id } : { device_id });

function boot({ user, integrations = [], autoRefreshIntervalSeconds = host.refreshSeconds }) {
    if (session && identityOf(user) !== identityOf(login.user)) {
        stopPreview();
        closeSession();
    }
    login = { user, integrations };
    host.refreshSeconds = autoRefreshIntervalSeconds;
    openSession();
}

/** A boot as another user ends the session; one as the same user waits its turn as any call does. */
const [sameUserBoot, otherUserBoot] = [entry(boot), endingEntry(boot)];
const bootEntry = (options) =>
    (session && identityOf(options.user) !== identityOf(login.user) ? otherUserBoot : sameUserBoot)(options);

function openSession() {
    if (!login || !isEnabled) return;
    session ??= makeSession();
    refresh();
}

/** The native side takes the debug tools down by itself after a shutdown or disable. */
function closeSession() {
    if (!session) return;
    closeAll();
    cancelDelays();
    clearTimeout(session.refreshTimer);
    session = null;
}

function shutdown() {
    closeSession();
    login = null;
}

function enable() {
    isEnabled = true;
    if (!session) openSession();
}

function disable() {
    isEnabled = false;
    closeSession();
}

// ---- Loading the nudges ---------------------------------------------------------------------------------------------

/**
 * The request for the nudges that is under way, whichever session made it, and the session that waits for it to end
 * before it makes its own. A host that boots user after user ends a session with each, but the server is asked once at a
 * time however many there were.
 */
let isRequesting = false;
let waitsToRequest = null;

/** One request at a time, so that an old answer never replaces a newer one. */
function refresh() {
    scheduleRefresh();
    session.mustFetchAgain = session.isFetching;
    if (session.isFetching) return;
    if (!host.serverUrl) return finishLoading(undefined, "no serverUrl is set");
    if (/[\x00-\x1f\x7f]/.test(host.apiKey)) return finishLoading(undefined, "the API key holds control characters");
    if (isRequesting) {
        waitsToRequest = session;
        return;
    }

    const url = `${host.serverUrl.replace(/\/*([?#].*)?$/, "")}/sdk/v1/nudges`;
    const json = "application/json";
    const headers = { Authorization: `Api-Key ${host.apiKey}`, Accept: json, "Content-Type": json };
    session.isFetching = true;
    isRequesting = true;
    const request = { url, options: { method: "GET", headers }, holdsLargeBody: Boolean(globalThis.openNudgeFile) };
    askNative("fetch", request, checkProject, (reply) => {
        endRequest();
        return readProject(reply);
    });
}

/** The session that waited asks now, in a turn of its own, if it is still open. */
function endRequest() {
    isRequesting = false;
    const waiting = waitsToRequest;
    waitsToRequest = null;
    if (waiting) setTimeout(entry(() => session === waiting && !session.isFetching && refresh()), 0);
}

function scheduleRefresh() {
    clearTimeout(session.refreshTimer);
    if (host.refreshSeconds > 0) session.refreshTimer = setTimeout(sessionEntry(refresh), host.refreshSeconds * 1000);
}

function setAutoRefreshInterval(seconds) {
    host.refreshSeconds = seconds;
    if (session) scheduleRefresh();
}

/** Replies from here on are read in pieces, by the native side. */
const LARGE_REPLY = 1 << 20;

/**
 * Never throws, since it runs inside the delivery of a reply. A large body mostly stays native, and the reply's data is
 * then a small holder of it that only `openNudgeFile` reads. A large reply is read in a turn of its own, `later`, and
 * only if its session is still open: making its text has taken the turn of the delivery long enough, and a holder that
 * is never opened goes with the reply.
 */
function readProject(reply, isLater = false) {
    const isLarge = typeof reply.data === "object" || reply.data?.length >= LARGE_REPLY;
    if (!isLater && globalThis.openNudgeFile && isLarge) return { later: reply };
    try {
        const parsed = parseProject(reply);
        return parsed.file ? parsed : { project: parsed };
    } catch (error) {
        return { error };
    }
}

const NOT_A_PROJECT = 'the answer is not a JSON object with a "nudges" array';

/**
 * Its errors never quote the body, in which a server may echo the API key. A large body is left open in the native
 * side, as `{file}`, and read a piece at a time by `readFile`.
 */
function parseProject({ data, error }) {
    if (error) throw new Error(error);
    const response = JSON.parse(globalThis.openNudgeFile?.(data) ?? data);
    const file = typeof response.data === "number" ? response.data : undefined;
    if (!response.ok) {
        if (file) closeNudgeFile(file);
        throw new Error(`the server answered with status ${response.status}`);
    }
    if (file) return { file };
    const body = parseObject(response.data);
    if (!Array.isArray(body?.nudges)) throw new Error(NOT_A_PROJECT);
    return projectOf(body, body.nudges);
}

const projectOf = (body, nudges) => ({
    nudges,
    theme: isObject(body.theme) ? body.theme : {},
    isTestUser: body.isTestUser === true,
});

/**
 * Parses an open file's nudges a few at a time, in turns of their own like the checking, and hands `then` what
 * `readProject` would have. The native side checks the whole body as JSON on the way, so a file that is malformed
 * anywhere is turned down as a whole, as a parse at once would.
 */
function readFile(file, then) {
    const asker = session;
    const nudges = [];
    let member = 0;
    /** Takes one piece: "some" nudges, none ("empty") while a long value is under way, or the end ("done"). */
    const take = (value) => {
        const piece = isObject(value) ? value : { done: true, isObject: false };
        if (!piece.done) {
            // A later "nudges" of the same body replaces an earlier one.
            if (piece.member !== member) nudges.length = 0;
            member = piece.member;
            for (const nudge of piece.nudges) nudges.push(nudge);
            return piece.nudges.length > 0 ? "some" : "empty";
        }
        if (piece.themeKey !== undefined && isObject(piece.theme)) takeHeldTheme(file, piece);
        closeNudgeFile(file);
        if (piece.isFaulty) entry(then)({ error: new Error("the reply to the request is not JSON") });
        else if (!piece.isObject || !piece.nudgesIsArray) entry(then)({ error: new Error(NOT_A_PROJECT) });
        // Checking tens of thousands of nudges begins in a turn of its own, not at the end of one of reading.
        else afterThisTurn(() => then({ project: projectOf(piece, nudges) }));
        return "done";
    };
    const readSome = () => {
        if (session !== asker) return closeNudgeFile(file);
        const turnEnd = Date.now() + CHECKING_TURN_MS;
        while (Date.now() < turnEnd) {
            const into = {};
            const text = readNudgeFile(file, into);
            // Nudges of a MiB or more stay with the native side, which makes their values a budget at a time, each in
            // a turn of its own, so that calls that wait for the engine get theirs in between.
            if (into.isHeld) return void setTimeout(makeSome, 0);
            const taken = take(parseObject(text));
            if (taken === "done") return;
            // The call that ends a long value makes a large piece: it comes first in a turn.
            if (taken === "empty") break;
        }
        setTimeout(readSome, 0);
    };
    const makeSome = () => {
        if (session !== asker) return closeNudgeFile(file);
        const into = {};
        if (!parseNudgeFilePiece(file, into)) return void setTimeout(makeSome, 0);
        if (take(into.value) !== "done") setTimeout(readSome, 0);
    };
    // Opening the file has taken this turn long enough.
    setTimeout(readSome, 0);
}

/**
 * The theme of a large file stays with the native side as its JSON text, of which the engine holds only a holder: its
 * "theme" member may be tens of megabytes, which as values and as text again would cost the engine long turns and
 * several times that memory. Equal keys stand for equal texts.
 */
const heldThemeKeys = new WeakMap();

function takeHeldTheme(file, { theme, themeKey }) {
    nudgeFileTheme(file, theme);
    if (theme.theme !== undefined) heldThemeKeys.set(theme.theme, themeKey);
}

/** How long one turn of the engine may check nudges before the calls that wait for it get theirs. */
const CHECKING_TURN_MS = 10;

/**
 * Checks the nudges a few at a time, each batch in a turn of its own, so that a file of many thousands holds up no
 * call for long. The project in use stays until all are checked.
 */
function checkProject({ project: loaded, file, later, error }) {
    if (error) return finishLoading(undefined, error.message);
    if (later) return afterThisTurn(() => checkProject(readProject(later, true)));
    if (file) return readFile(file, checkProject);
    const { nudges } = loaded;
    // A usable variant id is a safe integer, and a plain object finds tens of thousands of those many times quicker than
    // a Map of the engine does. Other ids have no owner, and their nudges are skipped for that key anyway.
    const owners = Object.create(null);
    nudges.forEach((nudge, index) => {
        const id = nudge?.variantId;
        if (Number.isSafeInteger(id) && !(id in owners)) owners[id] = index;
    });
    const usable = [];
    const keys = { priorities: new Float64Array(nudges.length), subPriorities: new Float64Array(nudges.length) };
    const asker = session;
    let index = 0;
    const checkSome = () => {
        if (session !== asker) return true;
        const turnEnd = Date.now() + CHECKING_TURN_MS;
        for (; index < nudges.length && Date.now() < turnEnd; index++) {
            const nudge = nudges[index];
            if (!isUsable(nudge, index, owners[nudge?.variantId]) || nudge.archived) continue;
            keys.priorities[usable.length] = -(nudge.priority ?? 0);
            keys.subPriorities[usable.length] = -(nudge.subPriority ?? 0);
            usable.push(nudge);
        }
        if (index < nudges.length) return false;
        // The file's own list is done with. Emptied, it no longer holds the nudges for whatever read it, so that they
        // go with the project that they make, by their counts, even if that reader waits for a collection.
        nudges.length = 0;
        // Sorting tens of thousands takes turns of their own, and so does indexing them with the items of their list,
        // and adopting them one more.
        afterThisTurn(() =>
            sortByPriority(usable, keys, (order) => {
                const indexed = { ...indexedProject(loaded), items: [], texts: [] };
                preparing = new Set();
                const add = (position) => {
                    const nudge = usable[order[position]];
                    addToIndexes(indexed, nudge);
                    const item = itemOf(nudge);
                    indexed.items.push(item);
                    indexed.texts.push(writeJson(item));
                };
                inTurns(order.length, add, () => afterThisTurn(() => finishLoading(indexed)));
            }),
        );
        return true;
    };
    // Finding the owners of tens of thousands of ids has taken this turn long enough.
    if (nudges.length > CHECKED_IN_THE_SAME_TURN) afterThisTurn(() => untilDone(checkSome));
    else untilDone(checkSome);
}

/** How many nudges a project may have for its check to begin in the turn that finds their owners. */
const CHECKED_IN_THE_SAME_TURN = 1000;

/**
 * Calls `some` now and then once in each later turn, until it says that it is done. Work that goes on over turns does
 * not schedule itself by its own name: a closure that refers to itself is a cycle, which the engine frees only when it
 * collects garbage, and all that it holds, such as the nudges of a whole file, would stay until then. A collection
 * looks at every object of the engine at once, and so takes a long turn when there are many.
 */
function untilDone(some) {
    if (!some()) setTimeout(() => untilDone(some), 0);
}

/** Calls `step` for each index below `count`, as many as fit in a short turn, each turn after the last; then `done`. */
function inTurns(count, step, done) {
    const asker = session;
    let index = 0;
    const some = () => {
        if (session !== asker) return true;
        const turnEnd = Date.now() + CHECKING_TURN_MS;
        for (; index < count && Date.now() < turnEnd; index++) step(index);
        if (index < count) return false;
        done();
        return true;
    };
    setTimeout(() => untilDone(some), 0);
}

/** Runs `change` as an entry in a later turn of the engine, unless the session has ended meanwhile. */
function afterThisTurn(change) {
    const asker = session;
    setTimeout(entry(() => session === asker && change()), 0);
}

function finishLoading(loaded, problem) {
    session.isFetching = false;
    if (loaded) adopt(loaded);
    else warn(`could not load the nudges: ${problem}`);
    reportTestUser();
    runBacklog();
    if (session.mustFetchAgain) refresh();
}

/**
 * Hands `then` the positions of the nudges in the order of `nudges.sort(byPriority)`, highest priority and
 * sub-priority first and otherwise in their order in the file, but merged a few runs at a time in turns of their own,
 * since tens of thousands take the engine's sort a long turn. `keys` holds each nudge's priority and sub-priority as
 * numbers, negated, in typed arrays at least as long as `nudges`. Should one not be finite, the comparison is not a
 * consistent order, and the engine's own sort decides, at once.
 */
function sortByPriority(nudges, keys, then) {
    const count = nudges.length;
    const { priorities, subPriorities } = keys;
    for (let index = 0; index < count; index++) {
        if (Number.isFinite(priorities[index] + subPriorities[index])) continue;
        return then([...nudges.keys()].sort((a, b) => byPriority(nudges[a], nudges[b])));
    }
    let runs = new Int32Array(count).map((_, index) => index);
    let merged = new Int32Array(count);
    let width = 1;
    let low = 0;
    const asker = session;
    const mergeSome = () => {
        if (session !== asker) return true;
        const turnEnd = Date.now() + CHECKING_TURN_MS;
        while (width < count && Date.now() < turnEnd) {
            const middle = Math.min(low + width, count);
            const high = Math.min(middle + width, count);
            let left = low;
            let right = middle;
            let at = low;
            while (left < middle && right < high) {
                const a = runs[left];
                const b = runs[right];
                const isBefore = priorities[b] < priorities[a] ||
                    (priorities[b] === priorities[a] && subPriorities[b] < subPriorities[a]);
                merged[at++] = isBefore ? runs[right++] : runs[left++];
            }
            merged.set(runs.subarray(left, middle), at);
            merged.set(runs.subarray(right, high), at + middle - left);
            low = high;
            if (low === count) {
                [runs, merged] = [merged, runs];
                width *= 2;
                low = 0;
            }
        }
        if (width < count) return false;
        then(runs);
        return true;
    };
    untilDone(mergeSome);
}

const byPriority = (a, b) => (b.priority ?? 0) - (a.priority ?? 0) || (b.subPriority ?? 0) - (a.subPriority ?? 0);

const isText = (value) => typeof value === "string";
const isListOf = (isItem) => (value) => Array.isArray(value) && value.every(isItem);
const isStep = (step) => isObject(step?.formFactor) && isListOf((block) => isObject(block?.meta))(step.content);
const isTargeting = (targeting) => isListOf(isScreenRule)(targeting?.configs);

/** Only what the engine itself relies on. The native side checks the rest when it is asked to draw. */
const NUDGE_KEYS = {
    variantId: Number.isSafeInteger,
    flagKey: isText,
    title: isText,
    steps: (steps) => isListOf(isStep)(steps) && steps.length > 0,
    triggerConfig: (trigger) => isText(trigger?.type),
    lifecycleConfig: isObject,
    pageTargeting: isTargeting,
    temporarilyHideTargeting: isTargeting,
};

/** Each variant id belongs to the first entry that has it, whether that entry is usable or not. */
function isUsable(nudge, index, owner) {
    const badKey = Object.keys(NUDGE_KEYS).find((key) => !NUDGE_KEYS[key](nudge?.[key]));
    if (badKey) warn(`skipped the nudge at index ${index}: "${badKey}" is missing or malformed`);
    else if (owner < index) warn(`skipped the nudge at index ${index}: variantId ${nudge.variantId} is used twice`);
    return !badKey && owner === index;
}

/** A nudge under way keeps the steps that it began with, unless it has been withdrawn. */
function adopt(loaded) {
    const replaced = project.nudges;
    project = loaded;
    session.runs.forEach((run, id) => nudgeWith("variantId", id) || end(run));
    session.delays.forEach((_, id) => nudgeWith("variantId", id) || cancelDelay(id));
    // A new file may give a variant id other steps or rules, so each due nudge is asked afresh.
    session.eligible.clear();
    restyle();
    listFrom(loaded);
    letGo(replaced);
    askAgain();
}

/**
 * Empties the nudges of a replaced project a turn's worth at a time, from the last. The engine frees an object as soon
 * as nothing refers to it, and tens of thousands of nudges of many objects each took it a long turn to free at once.
 * Nothing reads such a list again, and a nudge that something else holds, such as a run that keeps its steps, stays.
 */
function letGo(nudges) {
    const isLarge = nudges.length > RELEASED_AT_ONCE;
    const some = () => {
        const turnEnd = Date.now() + CHECKING_TURN_MS;
        while (nudges.length > 0 && Date.now() < turnEnd) nudges.length = Math.max(0, nudges.length - RELEASED_AT_ONCE);
        if (nudges.length > 0) return false;
        // What they held lies free on the engine's thread, which the next file's body, read on another, cannot reuse.
        if (isLarge) globalThis.handBackFreedMemory?.();
        return true;
    };
    if (nudges.length > 0) setTimeout(() => untilDone(some), 0);
}

/** How many nudges go between two readings of the clock: a hundred take the engine well under a millisecond. */
const RELEASED_AT_ONCE = 100;

/**
 * A project with no nudges yet, to which `addToIndexes` adds them in order. Each settling looks only at the nudges
 * that it can change: those with a trigger that no message announces (`timed`), those whose trigger is an element
 * (`appearing`), and those that are due, found by their `positions`. Going over all of tens of thousands at every
 * event took the engine tens of milliseconds. An event or a click asks only its own `listeners`.
 */
function indexedProject({ theme, isTestUser }) {
    const indexes = { positions: Object.create(null), timed: [], appearing: [], listeners: Object.create(null) };
    return { nudges: [], theme, isTestUser, ...indexes };
}

function addToIndexes(indexed, nudge) {
    indexed.positions[nudge.variantId] = indexed.nudges.length;
    indexed.nudges.push(nudge);
    const { type, data } = nudge.triggerConfig;
    if (type === "immediately" || type === "after_time") indexed.timed.push(nudge);
    else if (type === "element_appeared") indexed.appearing.push(nudge);
    // Each trigger type's nudges in order, and those of an event or an element also under its name.
    const listeners = (indexed.listeners[type] ??= { all: [], named: Object.create(null) });
    listeners.all.push(nudge);
    const name = type === "analytics_event" ? data?.event : type === "element_clicked" ? data?.selector : undefined;
    if (isText(name)) (listeners.named[name] ??= []).push(nudge);
}

/**
 * The nudges, in the project's order, with a trigger of this type and, for a text `name`, of that event or element.
 * Without one, all of the type: an event whose name is no text still meets those whose name is the same value.
 */
function listenersOf(type, name) {
    const listeners = project.listeners[type];
    if (!listeners) return [];
    return isText(name) ? (listeners.named[name] ?? []) : listeners.all;
}

function inProjectOrder(some, others) {
    if (some.length === 0 || others.length === 0) return some.length === 0 ? others : some;
    return [...some, ...others].sort((a, b) => project.positions[a.variantId] - project.positions[b.variantId]);
}

/** An event among them holds the calls after it, as it would hold later entries. */
function runBacklog() {
    const calls = [...(session.backlog ?? []), earlyLink].filter(Boolean);
    session.backlog = earlyLink = null;
    session.mustLookAround = true;
    for (const [index, call] of calls.entries()) {
        if (session?.sweep) return void session.sweep.held.push(...calls.slice(index).map((later) => entry(later)));
        call();
    }
}

const nudgeWith = (key, value) => project.nudges.find((nudge) => nudge[key] === value);

/** Calls `use` with the nudge that a caller named, or says that there is none. */
function withNudge(key, value, use) {
    const nudge = nudgeWith(key, value);
    if (nudge) use(nudge);
    else warn(`there is no nudge with the ${key} ${JSON.stringify(value)}`);
}

// ---- What the user has done before ----------------------------------------------------------------------------------

const historyKey = () => `kestrelon.engagement.history.${identityOf(login.user)}`;
const readHistory = () => parseObject(localStorage.getItem(historyKey())) ?? {};
const isPreviewed = (nudge) => session.preview?.nudge.variantId === nudge.variantId;

/** `{dismissed, completed, snoozedUntil, step}`, all optional. A preview has a throw-away record of its own. */
const recordOf = (nudge) => (isPreviewed(nudge) ? session.preview.record : (session.history[nudge.variantId] ?? {}));

function remember(nudge, record) {
    relisted.add(nudge.variantId);
    session.eligible.delete(nudge.variantId);
    preparing?.add(nudge.variantId);
    if (isPreviewed(nudge)) {
        session.preview.record = record;
    } else {
        session.history[nudge.variantId] = record;
        localStorage.setItem(historyKey(), JSON.stringify(session.history));
    }
}

function isRetired(nudge) {
    const { dismissed, completed } = recordOf(nudge);
    const { stopShowingIfDismissed, stopShowingIfCompleted } = nudge.lifecycleConfig;
    return Boolean((dismissed && stopShowingIfDismissed) || (completed && stopShowingIfCompleted));
}

const isSnoozed = (nudge, now = Date.now()) => recordOf(nudge).snoozedUntil > now;
const hasStep = (nudge, index) => Number.isInteger(index) && index >= 0 && index < nudge.steps.length;

/** The step that the user is on, or at which the nudge will begin. */
function currentStepOf(nudge, run = session.runs.get(nudge.variantId)) {
    const index = run?.index ?? (isPreviewed(nudge) ? session.preview.record : session.history[nudge.variantId])?.step;
    return hasStep(nudge, index) ? index : 0;
}

// ---- Screen targeting -----------------------------------------------------------------------------------------------

const escapeRegExp = (text) => text.replace(/[\\^$.*+?()[\]{}|]/g, "\\$&");

const SCREEN_MATCHERS = {
    contains: (screen, text) => screen.includes(text),
    endsWith: (screen, text) => screen.endsWith(text),
    exact: (screen, text) => screen === text,
    pattern: (screen, text) => new RegExp(`^${text.split("*").map(escapeRegExp).join(".*")}$`).test(screen),
    regex: (screen, text) => new RegExp(text).test(screen),
    simple: (screen, text) => screen.trim().toLowerCase() === text.trim().toLowerCase(),
    startsWith: (screen, text) => screen.startsWith(text),
};

const matchesScreen = ({ matchType, url }) => lookUp(SCREEN_MATCHERS, matchType)(host.screen, url);

/** An unknown match type or a broken expression throws here, at load time, and so never later. */
function isScreenRule(rule) {
    try {
        matchesScreen(rule);
        return isText(rule.url);
    } catch {
        return false;
    }
}

function coversScreen({ configs }) {
    const includes = configs.filter((rule) => !rule.isExclude);
    const isExcluded = configs.some((rule) => rule.isExclude && matchesScreen(rule));
    return !isExcluded && (includes.length === 0 || includes.some(matchesScreen));
}

const isTargeted = (nudge) => coversScreen(nudge.pageTargeting);
const isHiddenHere = ({ temporarilyHideTargeting: rules }) => rules.configs.length > 0 && coversScreen(rules);

/** A new screen starts every delay afresh and drops the triggers that still wait for their turn. */
function setLocation({ href }) {
    if (href === host.screen) return;
    host.screen = href;
    if (!session) return;
    cancelDelays();
    session.due.clear();
    session.eligible.clear();
    session.runs.forEach((run) => (run.hasLostAnchor = false));
    session.mustLookAround = true;
    for (const { variantId, triggerConfig } of project.nudges) {
        if (triggerConfig.type !== "immediately") session.spent.delete(variantId);
    }
}

// ---- Conditions -----------------------------------------------------------------------------------------------------

const equals = (value, operand) => String(value) === String(operand);
const toNumber = (value) => (isText(value) && value.trim() === "" ? NaN : Number(value ?? NaN));
const numeric = (compare) => (value, operand) => compare(toNumber(value), toNumber(operand));

const COMPARISONS = {
    eq: equals,
    gt: numeric((a, b) => a > b),
    gte: numeric((a, b) => a >= b),
    lt: numeric((a, b) => a < b),
    lte: numeric((a, b) => a <= b),
    contains: (value, operand) =>
        isText(value) ? value.toLowerCase().includes(String(operand).toLowerCase()) : equals(value, operand),
};
const NEGATIONS = { neq: "eq", does_not_contain: "contains" };

/** Event filters may also spell their operators in words. */
const OPERATOR_WORDS = {
    is: "eq", "is not": "neq", "does not contain": "does_not_contain",
    greater: "gt", "greater or equal": "gte", less: "lt", "less or equal": "lte",
};

/** Either side may be a list: one matching pair is enough, and a negation needs there to be none. */
function holds(values, operator, operands) {
    const negated = lookUp(NEGATIONS, operator);
    if (negated) return !holds(values, negated, operands);
    const compare = lookUp(COMPARISONS, operator);
    return [values ?? []].flat().some((value) => [operands].flat().some((operand) => compare?.(value, operand)));
}

/** A choice is compared by its position with a number and by its label with a text. No answer meets no condition. */
function answerHolds(answer, operator, operand) {
    if (!answer) return false;
    const byValue = answer.type !== "string" || typeof [operand].flat()[0] === "number";
    return holds(byValue ? answer.value : answer.stringResponse, operator, operand);
}

/** Groups are alternatives; within a group every condition must hold. */
function passesFilters(groups, data) {
    const passes = ({ selector, op, values }) => {
        const value = [selector].flat().reduce((parent, key) => parent?.[key], { context: { data } });
        return holds(value, lookUp(OPERATOR_WORDS, op) ?? op, values);
    };
    return !Array.isArray(groups) || groups.length === 0 || groups.some((group) => objectsIn(group).every(passes));
}

// ---- Triggers -------------------------------------------------------------------------------------------------------

/**
 * Whether a trigger may start the nudge now. During a preview the other nudges rest. Of what it asks, only a record
 * (`remember`), the nudge's own run, the screen and a preview change the answer; the last two drop all that is due.
 */
function isEligible(nudge, now = Date.now()) {
    if (session.runs.has(nudge.variantId) || (session.preview && !isPreviewed(nudge))) return false;
    return !isRetired(nudge) && !isSnoozed(nudge, now) && isTargeted(nudge) && !isHiddenHere(nudge);
}

/**
 * Marks as due each of `listeners` whose trigger `matches` and that is eligible, as of now. Tens of thousands may
 * listen for one event, and asking each takes a while, so they are asked a turn's worth at a time (`askSome`). Until
 * all are, every other call waits behind them in its order (`inOrder`), and no due nudge after the next one to ask
 * starts (`startDue`): all goes as if they had been asked at once. A list is answered meanwhile, as of what is asked.
 */
function fire(listeners, matches = () => true) {
    sweepOver(listeners, (nudge, now) => {
        if (!matches(nudge.triggerConfig) || !isEligible(nudge, now)) return;
        session.due.add(nudge.variantId);
        // The spot too, so that the settling of this turn has only to look it up.
        session.eligible.set(nudge.variantId, spotOf(nudge, currentStepOf(nudge)));
    });
}

/**
 * Asks the due nudges of a newly adopted project afresh, in its order, as `startDue` would ask those that it has not
 * found eligible since they became due: one that is still eligible is due again, and the rest are due no more. Until it
 * is asked, a nudge is not due, so that a settling meanwhile has only to look up the spots of due nudges, all found
 * eligible. A due variant id that the project no longer has stays due.
 */
function askAgain() {
    const { due } = session;
    const { nudges } = project;
    if (due.size === 0 || nudges.length === 0) return;
    session.due = new Set();
    const ask = (nudge, now) => {
        if (due.delete(nudge.variantId) && isEligible(nudge, now)) {
            session.due.add(nudge.variantId);
            session.eligible.set(nudge.variantId, spotOf(nudge, currentStepOf(nudge)));
        }
        if (nudge === nudges.at(-1)) due.forEach((id) => session.due.add(id));
    };
    // Adopting a project has taken this turn long enough.
    sweepOver(nudges, ask, { isLater: true });
}

/**
 * Calls `ask` with each of `nudges`, in their order, a turn's worth at a time from this turn on, or from the next one
 * if it `isLater`, and with the time at which it began.
 */
function sweepOver(nudges, ask, { isLater = false } = {}) {
    if (nudges.length === 0) return;
    const sweep = { listeners: nudges, ask, next: 0, now: Date.now(), held: [] };
    session.sweep = sweep;
    // Set first, so that even a turn that is cut short goes on with the next listener.
    const more = setTimeout(() => askOn(sweep), 0);
    if (isLater || !askSome(sweep)) return;
    clearTimeout(more);
    session.sweep = null;
}

/** Asks the listeners for one turn, and says whether all have been asked. */
function askSome(sweep) {
    const { listeners, ask, now } = sweep;
    const turnEnd = Date.now() + CHECKING_TURN_MS;
    // At least one a turn, however slow the turns.
    while (sweep.next < listeners.length) {
        ask(listeners[sweep.next++], now);
        if (Date.now() >= turnEnd) break;
    }
    return sweep.next === listeners.length;
}

/** A later turn of the asking, unless the session has ended or dropped it. Each settles what it found. */
function askOn(sweep) {
    if (session?.sweep !== sweep) return;
    const more = setTimeout(() => askOn(sweep), 0);
    if (!askSome(sweep)) return void settle();
    clearTimeout(more);
    session.sweep = null;
    const rest = setTimeout(() => runHeld(sweep.held), 0);
    settle();
    clearTimeout(rest);
    runHeld(sweep.held);
}

/** Runs the calls that waited, in order, until one of them starts an asking of its own, which the rest then wait for. */
function runHeld(held) {
    // Should one of them be cut short, the others still run, in a turn of their own.
    const rest = setTimeout(() => runHeld(held), 0);
    while (held.length > 0) {
        if (session?.sweep) {
            session.sweep.held.push(...held.splice(0));
            break;
        }
        held.shift()();
    }
    clearTimeout(rest);
}

/** Drops what is left to ask, and runs the calls that waited for it. */
function dropSweeps() {
    while (session?.sweep) {
        const { held } = session.sweep;
        session.sweep = null;
        runHeld(held);
    }
}

function forwardEvent({ event_type: event, event_properties: properties = {} }) {
    const data = { event, properties };
    if (session.preview && isText(event)) session.preview.lastEvent = { type: event };
    const matches = (trigger) => trigger.data?.event === event && passesFilters(trigger.conditions, data);
    fire(listenersOf("analytics_event", event), matches);
}

function elementClicked(identifier) {
    if (!isText(identifier)) return;
    fire(listenersOf("element_clicked", identifier));
    // Its listeners are asked as the click found the steps, so any step that it moves on waits for them.
    if (session.sweep) session.sweep.held.push(entry(() => advance(identifier)));
    else advance(identifier);
}

function advance(identifier) {
    if (!session || session.runs.size === 0) return;
    for (const run of [...session.runs.values()]) {
        if (run.isShown && stepOf(run).formFactor.advanceTrigger === identifier) stepForward(run);
    }
}

function publish(message, payload) {
    if (message === "click") elementClicked(payload?.event?.target?.identifier);
    else if (message === "rage_click") fire(listenersOf("rage_click"));
    else if (message === "user_inactive") fire(inProjectOrder(listenersOf("smart_delay"), listenersOf("user_confusion")));
}

/** Looks after the two triggers that no message announces: "immediately" and "after_time". */
function armTrigger(nudge) {
    const { variantId: id, triggerConfig: { type, data } } = nudge;
    if (type !== "immediately" && type !== "after_time") return;
    if (session.spent.has(id) || session.due.has(id) || !isEligible(nudge)) {
        cancelDelay(id);
    } else if (type === "immediately") {
        session.due.add(id);
    } else if (!session.delays.has(id)) {
        const elapse = sessionEntry(() => session.delays.delete(id) && session.due.add(id));
        session.delays.set(id, setTimeout(elapse, milliseconds(data?.value ?? 0, data?.unit)));
    }
}

function cancelDelay(id) {
    if (!session.delays.has(id)) return;
    clearTimeout(session.delays.get(id));
    session.delays.delete(id);
}

const cancelDelays = () => session.delays.forEach((_, id) => cancelDelay(id));

/** Two steps with the same spot would cover each other. */
function spotOf(nudge, index) {
    const { type, position, anchor } = nudge.steps[index].formFactor;
    return nudge.isCarousel || type === "modal" ? "modal" : [type, position, anchor].join();
}

/**
 * As if each nudge were asked in turn, in the project's order. One that was found eligible is not asked again while
 * its spot stays taken, so that thousands that wait for one spot cost a settling little. While the listeners of an
 * event are being asked, none at or after the next of them starts yet.
 */
function startDue() {
    const { due, eligible, sweep } = session;
    if (due.size === 0) return;
    let taken = takenSpots();
    // Nothing to ask, and no spot free for those that wait: the settling of each call while thousands wait.
    if (due.size === eligible.size && [...eligible.spots()].every((spot) => taken.has(spot))) return;
    const before = sweep ? project.positions[sweep.listeners[sweep.next].variantId] : Infinity;
    const positions = [];
    for (const id of due) {
        if (taken.has(eligible.get(id))) continue;
        const position = project.positions[id];
        if (position < before) positions.push(position);
    }
    // A typed array sorts tens of thousands of numbers many times quicker than a comparison in the engine's code.
    for (const position of Int32Array.from(positions).sort()) {
        const nudge = project.nudges[position];
        if (!taken.has(eligible.get(nudge.variantId)) && startIfDue(nudge, taken)) taken = takenSpots();
    }
}

/** The spots of the steps that belong on this screen. */
function takenSpots() {
    const spots = new Set();
    session.runs.forEach((run) => belongsHere(run) && spots.add(spotOf(run.nudge, run.index)));
    return spots;
}

/** Says whether it started the nudge. */
function startIfDue(nudge, taken) {
    const id = nudge.variantId;
    if (!session.due.has(id)) return false;
    if (!session.eligible.has(id) && !isEligible(nudge)) {
        session.due.delete(id);
        return false;
    }
    const index = currentStepOf(nudge);
    const spot = spotOf(nudge, index);
    if (taken.has(spot)) {
        session.eligible.set(id, spot);
        return false;
    }
    present(start(nudge, index, { isForced: false }));
    return true;
}

// ---- Elements of the host app ---------------------------------------------------------------------------------------

function anchorOf(nudge, index) {
    const { type, anchor } = nudge.steps[index].formFactor;
    return !nudge.isCarousel && ["pin", "tooltip", "card"].includes(type) ? anchor : undefined;
}

function lookFor(selector, handle) {
    if (selector !== undefined) askNative("isElementVisible", { selector }, ({ data }) => handle(data === "true"));
}

/** Asks only about the elements that something waits for, so that an idle engine costs the host nothing. */
function lookAround() {
    session.mustLookAround = false;
    for (const nudge of project.appearing) {
        if (isEligible(nudge)) lookForTriggerElement(nudge);
    }
    session.runs.forEach((run) => !run.isShown && belongsHere(run) && lookForAnchor(run));
    if (session.preview) lookForPreviewAnchor(session.preview);
}

/** The element has to go away before it can trigger its nudge again. */
function lookForTriggerElement({ variantId: id, triggerConfig }) {
    lookFor(triggerConfig.data?.selector, (isVisible) => {
        if (!isVisible) [session.due, session.spent, session.eligible].forEach((ids) => ids.delete(id));
        else if (!session.spent.has(id)) session.due.add(id);
    });
}

function lookForAnchor(run) {
    const { index } = run;
    lookFor(anchorOf(run.nudge, index), (isVisible) => {
        if (run.index !== index || run.isShown) return;
        run.hasLostAnchor &&= isVisible;
        run.hasAnchor = isVisible && !run.hasLostAnchor;
    });
}

// ---- Runs: one user's way through one nudge -------------------------------------------------------------------------

const stepOf = (run) => run.nudge.steps[run.index];
const isLive = (run) => session?.runs.get(run.nudge.variantId) === run;

/** `isForced` marks a nudge that was asked for by name: its screen targeting does not apply. */
function start(nudge, index, { isForced }) {
    const id = nudge.variantId;
    if (session.runs.has(id)) end(session.runs.get(id));
    const run = { nudge, isForced, trail: [], answers: new Map(), unreported: new Set(), wasSeen: false };
    session.runs.set(id, run);
    session.due.delete(id);
    session.eligible.delete(id);
    session.spent.add(id);
    if (isPreviewed(nudge)) session.preview.isTriggered = true;
    arriveAt(run, index);
    return run;
}

function arriveAt(run, index) {
    Object.assign(run, { index, isNewStep: true, awaitsView: false, hasAnchor: false, hasLostAnchor: false });
    session.mustLookAround = true;
}

/** A carousel stays up and slides to its next page; any other step makes way first. */
function moveTo(run, index) {
    reportAnswers(run);
    if (!run.nudge.isCarousel) hide(run);
    arriveAt(run, index);
}

function end(run) {
    reportAnswers(run);
    hide(run);
    session.runs.delete(run.nudge.variantId);
}

function belongsHere({ nudge, isForced, wasSeen }) {
    const mayStray = isForced || (wasSeen && !nudge.hideIfPageTargetingNotMet);
    return !isHiddenHere(nudge) && (mayStray || isTargeted(nudge));
}

function present(run) {
    if (!belongsHere(run)) {
        run.hasAnchor = false;
        hide(run);
    } else if (run.isNewStep || run.isStale || !run.isShown) {
        if (run.hasAnchor || anchorOf(run.nudge, run.index) === undefined) render(run);
    }
}

/**
 * The native side shows no more than the first 10,000 UTF-16 units of a step's title, of a Markdown text and of a
 * button's label, cut between two graphemes. Whether the 10,000th unit ends one depends only on what comes before it
 * and on the next character, so two characters more are all that it needs to cut alike, and a text of megabytes never
 * crosses whole.
 */
const longestTextSent = 10_004;

function sentText(text) {
    return typeof text === "string" && text.length > longestTextSent ? text.slice(0, longestTextSent) : text;
}

function sentBlock(block) {
    const key = block?.type === "markdown" ? "value" : block?.type === "button" ? "label" : undefined;
    const meta = block?.meta;
    if (key === undefined || meta === null || typeof meta !== "object" || Array.isArray(meta)) return block;
    return sentText(meta[key]) === meta[key] ? block : { ...block, meta: { ...meta, [key]: sentText(meta[key]) } };
}

function sentStep(step) {
    if (step === null || typeof step !== "object" || Array.isArray(step)) return step;
    const content = Array.isArray(step.content) ? step.content.map(sentBlock) : step.content;
    return { ...step, ...(Object.hasOwn(step, "title") && { title: sentText(step.title) }), content };
}

function sentNudge(nudge) {
    return Array.isArray(nudge?.steps) ? { ...nudge, steps: nudge.steps.map(sentStep) } : nudge;
}

/**
 * The native side logs why it refuses a nudge. Such a run ends, so that it keeps no other nudge waiting. The theme goes
 * beside the request, under a number that the native side knows it by.
 */
function render(run) {
    const theme = sentTheme(currentTheme());
    run.themeText = theme.text;
    const surveyResponses = Object.fromEntries(run.answers);
    const { number: themeNumber, isHeld } = theme;
    const request = {
        nudge: sentNudge(run.nudge),
        stepIndex: run.index,
        themeNumber,
        ...(isHeld && { themeMode: theme.mode }),
        surveyResponses,
    };
    if (!nudgeServices.renderNudge(JSON.stringify(request), isHeld ? theme.theme : theme.text)) return end(run);
    if (run.isNewStep) run.awaitsView = true;
    Object.assign(run, { isShown: true, wasSeen: true, isNewStep: false, isStale: false });
}

/**
 * A step may wait on the native side for a window, or for room in one, long after it was taken. The user arrives at it
 * when it is drawn where they can see it, which the native side reports each time it draws a step: only the first
 * report of the step that the run is at counts.
 */
function stepViewed(variantId, index) {
    const run = session.runs.get(variantId);
    if (!run || run.index !== index || !run.awaitsView) return;
    run.awaitsView = false;
    track(run, "Nudge Viewed");
}

function hide(run) {
    if (run.isShown) nudgeServices.closeStep(JSON.stringify(sentNudge(run.nudge)), run.index);
    run.isShown = false;
}

function checkStep(nudge, index) {
    if (!hasStep(nudge, index)) warn(`nudge ${nudge.variantId} has no step at index ${index}`);
    return hasStep(nudge, index);
}

function force(nudge, index = 0) {
    if (checkStep(nudge, index)) start(nudge, index, { isForced: true });
}

/** Forgets what the user did with the nudge. If it is under way, it begins again. */
function reset(nudge, index = 0) {
    if (!checkStep(nudge, index)) return;
    const run = session.runs.get(nudge.variantId);
    remember(nudge, { step: index });
    session.spent.delete(nudge.variantId);
    session.mustLookAround = true;
    if (run) start(nudge, index, run);
}

/** Counts as no dismissal. Nudges that wait for their turn go too, or they would appear at once. */
function closeAll() {
    session.runs.forEach(end);
    session.due.forEach((id) => session.spent.add(id));
    session.due.clear();
    session.eligible.clear();
}

/** A masked pin has lost its element. The step returns once that has gone and come back, or on a new screen. */
function closeNudge({ variantId }) {
    const run = session.runs.get(variantId);
    if (!run) return;
    hide(run);
    if (anchorOf(run.nudge, run.index) === undefined) return end(run);
    Object.assign(run, { hasAnchor: false, hasLostAnchor: true });
    session.mustLookAround = true;
}

// ---- Theme ----------------------------------------------------------------------------------------------------------

/** For a project without a theme. The native fallbacks alone have no shadow, and dark text in dark mode. */
const PLAIN_THEME = {
    lightMode: {
        varOverrides: {
            "--content-primary": "#373530",
            "--layout-shadow": "0px 4px 16px",
            "--layout-shadow-color": "rgba(0, 0, 0, 0.2)",
        },
    },
    darkMode: { varOverrides: { "--content-primary": "#F5F5F5" } },
};

/** The native side does not resolve "auto", so it is resolved here. */
function currentTheme() {
    const asked = host.themeMode ?? project.theme.mode;
    const mode = asked === "lightMode" || asked === "darkMode" ? asked : nudgeServices.getDefaultUIMode();
    return { mode, theme: project.theme.theme ?? PLAIN_THEME };
}

/**
 * A theme may be tens of megabytes, so its JSON text is made once for each theme and mode, and numbered anew whenever
 * it changes: the native side parses and prepares a theme once however often it is drawn. Nothing changes a theme
 * once it is read. A held theme goes as its holder, with the mode beside it, and its text here only tells themes
 * apart, as a JSON text would: it is never one.
 */
let lastSentTheme = { theme: undefined, mode: undefined, text: undefined, number: 0, isHeld: false };

function sentTheme({ mode, theme }) {
    if (lastSentTheme.theme !== theme || lastSentTheme.mode !== mode) {
        const key = heldThemeKeys.get(theme);
        const isHeld = key !== undefined;
        const text = isHeld ? `held ${mode} ${key}` : JSON.stringify({ mode, theme });
        lastSentTheme = { theme, mode, text, number: lastSentTheme.number + 1, isHeld };
    }
    return lastSentTheme;
}

/** Finds the steps whose theme is out of date; settling draws them again. */
function restyle() {
    session?.runs.forEach((run) => {
        if (run.themeText === sentTheme(currentTheme()).text) return;
        // A live carousel only turns its pages. Any other step is replaced in place, so that typing can go on.
        if (run.nudge.isCarousel) hide(run);
        else run.isStale = true;
    });
}

function setThemeMode(mode) {
    host.themeMode = mode;
    restyle();
}

// ---- Choosing an action ---------------------------------------------------------------------------------------------

const STEP_FORWARD = { type: "step_forward" };

function ruleHolds({ v2, operator, operand }, ownAnswer, answers) {
    if (!v2) return answerHolds(ownAnswer, operator, operand);
    const passes = ({ type, field, operator, operand }) =>
        type === "user_property"
            ? holds(lookUp(login?.user.user_properties ?? {}, field), operator, operand)
            : answerHolds(field ? answers.get(field) : ownAnswer, operator, operand);
    return v2.logic === "or" ? objectsIn(v2.conditions).some(passes) : objectsIn(v2.conditions).every(passes);
}

/** A rule's sequence may come without its type. */
const actionOfRule = ({ v2, action }) =>
    v2?.actions ? { ...v2.actions, type: "action_sequence" } : (v2?.action ?? action);

/** The first rule that holds, the button's before the questions'; else the first default; else the next step. */
function branch(step, button, answers) {
    const questions = step.content.filter((block) => isText(block.uuid) && block.type?.startsWith?.("survey_"));
    const owners = [{ meta: button, uuid: questions[0]?.uuid }, ...questions];
    for (const { meta, uuid } of owners) {
        const rule = objectsIn(meta.conditionalActions).find((rule) => ruleHolds(rule, answers.get(uuid), answers));
        if (rule) return actionOfRule(rule);
    }
    return owners.map(({ meta }) => meta.defaultActions ?? meta.defaultAction).find(isObject) ?? STEP_FORWARD;
}

/** A button that only says "go on" leaves it to the rules where to. */
function chooseAction(step, button, answers) {
    const resolve = (action) => {
        if (action.type === "action_sequence") return { ...action, navigation: resolve(action.navigation) };
        return ["step_forward", "use_conditional_logic"].includes(action.type) ? branch(step, button, answers) : action;
    };
    const fallback = button.buttonType === "snooze" ? { type: "snooze" } : STEP_FORWARD;
    return resolve(button.actions ?? button.action ?? fallback);
}

/** The native side knows only the answers of the step on screen; a rule may ask about earlier ones. */
function determineAction(step, button, responses, variantId) {
    const earlier = session?.runs.get(variantId)?.answers ?? [];
    return chooseAction(step, button ?? {}, new Map([...earlier, ...Object.entries(responses ?? {})]));
}

// ---- Running an action ----------------------------------------------------------------------------------------------

function stepForward(run) {
    if (run.index + 1 < run.nudge.steps.length) goToStep(run, run.index + 1);
    else complete(run);
}

function goToStep(run, index) {
    if (index === run.index || !checkStep(run.nudge, index)) return;
    run.trail.push(run.index);
    moveTo(run, index);
}

/** Retraces the user's own way, which a branch may have led past some steps. A carousel's pages lie in a row. */
function stepBack(run) {
    const index = (run.nudge.isCarousel ? undefined : run.trail.pop()) ?? run.index - 1;
    if (index >= 0) moveTo(run, index);
}

function finish(run, eventName, outcome, properties) {
    const { dismissed, completed } = recordOf(run.nudge);
    end(run);
    remember(run.nudge, { dismissed, completed, ...outcome });
    track(run, eventName, properties);
}

const complete = (run) => finish(run, "Nudge Completed", { completed: true });
const dismiss = (run) => finish(run, "Nudge Dismissed", { dismissed: true });

function snooze(run, action) {
    const { interval, value } = (action.interval ? action : run.nudge.snoozeDuration) ?? {};
    const snoozedUntil = Date.now() + milliseconds(action.value ?? value ?? 1, interval ?? "day");
    finish(run, "Nudge Snoozed", { snoozedUntil, step: run.index }, { snoozed_until: snoozedUntil });
    if (isSnoozed(run.nudge)) session.spent.delete(run.nudge.variantId);
}

const openLink = (action, forceNewTab) => nudgeServices.linkExecutable(JSON.stringify(action), forceNewTab === true);

function runCallback(key) {
    if (callbacks.has(key)) callbacks.get(key)();
    else warn(`the app has added no callback with the key ${JSON.stringify(key)}`);
}

/** What happens to the nudge. */
const NAVIGATIONS = {
    step_forward: stepForward,
    use_conditional_logic: stepForward, // reached only as the outcome of a rule, which asks no second time
    step_back: stepBack,
    go_to_step: (run, { value }) => goToStep(run, value),
    stay_on_step: () => {},
    no_action: () => {},
    complete,
    dismiss,
    snooze,
};

/** What happens beside it. */
const EFFECTS = {
    link: (run, action) => openLink(action, false) && track(run, "Link Clicked", { url: action.value }),
    click: (run, { value }) => nudgeServices.clickElement(value),
    callback: (run, { value }) => runCallback(value),
    app_review: (run, action) => nudgeServices.appReviewExecutable(JSON.stringify(action)),
    nudge: (run, { value }) => withNudge("variantId", value, force),
    open_chat: () => warn('the action "open_chat" is not supported'),
    action_sequence: (run, { effects }) => objectsIn(effects).forEach((effect) => applyEffect(run, effect)),
};

const applyEffect = (run, action) => lookUp(EFFECTS, action.type)?.(run, action);

/** An effect on its own also moves on; a sequence says for itself where to go. */
function perform(run, action) {
    applyEffect(run, action);
    if (!isLive(run)) return;
    if (action.type === "action_sequence") perform(run, action.navigation ?? STEP_FORWARD);
    else (lookUp(NAVIGATIONS, action.type) ?? stepForward)(run, action);
}

/** A step forward that comes from no button is a question advancing by itself, so its rules are yet to be asked. */
function execNudgeAction(variantId, action, meta) {
    const run = session.runs.get(variantId);
    const button = meta ?? {};
    const isFromButton = Object.keys(button).length > 0;
    if (!run) return isFromButton && closeLeftover(nudgeWith("variantId", variantId));
    const isOpen = !action || action.type === (isFromButton ? "use_conditional_logic" : "step_forward");
    perform(run, (isOpen ? chooseAction(stepOf(run), button, run.answers) : action) ?? STEP_FORWARD);
}

/** The native side ignores a close in a card's first second. The user must still be able to get rid of it. */
function closeLeftover(nudge) {
    if (nudge) nudgeServices.closeStep(JSON.stringify(sentNudge(nudge)), 0);
}

function dismissNudge(nudge) {
    const run = session?.runs.get(nudge.variantId);
    if (run) dismiss(run);
    else closeLeftover(nudge);
}

// ---- Answers and integration events ---------------------------------------------------------------------------------

const outbox = [];
const TYPING_PAUSE_MS = 1000; // short, since an app may quit without shutting the engine down

function track({ nudge, index }, name, properties) {
    const event = {
        event_type: `[Lumivo] ${name}`,
        event_properties: {
            variant_id: nudge.variantId, key: nudge.flagKey, title: nudge.title, type: nudge.type,
            step_index: index, step_id: nudge.steps[index].id, is_preview: isPreviewed(nudge), ...properties,
        },
    };
    for (const integration of login.integrations) outbox.push(() => integration.track(event));
}

/** A choice is reported at once. Typed text arrives key by key, so it waits for a pause or the end of the step. */
function updateSurveyResponse(variantId, answer) {
    const run = session.runs.get(variantId);
    if (!run || !answer || JSON.stringify(answer) === JSON.stringify(run.answers.get(answer.blockId))) return;
    run.answers.set(answer.blockId, answer);
    run.unreported.add(answer.blockId);
    if (!isText(answer.value) && !answer.otherText) return reportAnswers(run);
    clearTimeout(run.typingTimer);
    run.typingTimer = setTimeout(entry(() => reportAnswers(run)), TYPING_PAUSE_MS);
}

function reportAnswers(run) {
    clearTimeout(run.typingTimer);
    for (const blockId of run.unreported) {
        const { value, stringResponse: text, otherText: other_text, max } = run.answers.get(blockId);
        track(run, "Question Answered", { block_id: blockId, value, text, other_text, max });
    }
    run.unreported.clear();
}

/** The native side opens the link by itself. */
function handleLinkTap(variantId, index, url) {
    const nudge = session.runs.get(variantId)?.nudge;
    if (nudge && hasStep(nudge, index)) track({ nudge, index }, "Link Clicked", { url });
}

// ---- Lists ----------------------------------------------------------------------------------------------------------

const loadedNudges = () => (session && !session.backlog ? project.nudges : []);

/**
 * The items are never changed in place: an answer that differs from the last is a new array, so that the text of one
 * that does not can be kept (`listedText`). The text of each item is kept too, once written, and made again only for
 * an item that changes.
 */
function list() {
    const nudges = loadedNudges();
    if (listed?.nudges !== nudges || listed.session !== session) {
        listed = { nudges, session, items: nudges.map(itemOf), texts: undefined, running: [] };
    } else {
        const previewed = [listed.previewed, session.preview?.nudge.variantId];
        let { items } = listed;
        for (const id of [...listed.running, ...session.runs.keys(), ...relisted, ...previewed]) {
            const index = project.positions[id];
            if (index === undefined) continue;
            const item = itemOf(nudges[index]);
            if (isSameItem(item, items[index])) continue;
            if (items === listed.items) items = [...items];
            items[index] = item;
            if (listed.texts) listed.texts[index] = writeJson(item);
        }
        listed.items = items;
    }
    relisted.clear();
    listed.running = session ? [...session.runs.keys()] : [];
    listed.previewed = session?.preview?.nudge.variantId;
    return listed.items;
}

/** Takes the items made with a newly adopted project's indexes, unless a list of these nudges has been made since. */
function listFrom(indexed) {
    const [touched, items, texts] = [preparing, indexed.items, indexed.texts];
    preparing = indexed.items = indexed.texts = undefined;
    if (!touched || (listed?.nudges === indexed.nudges && listed.session === session)) return;
    const running = [...touched, ...session.runs.keys()].filter((id) => id !== undefined);
    listed = { nudges: indexed.nudges, session, items, texts, running };
}

const isSameItem = (item, other) =>
    other !== undefined && ["id", "status", "step", "title"].every((key) => Object.is(item[key], other[key]));

/**
 * The host asks for the list as the text of `list()`, at every turn of its loop if it likes, and tens of thousands of
 * items take the engine tens of milliseconds to write each time. The same answer as the last is written only once.
 */
const listedText = { items: undefined, text: undefined };
const writeJson = JSON.stringify;
JSON.stringify = {
    stringify(value, replacer, space) {
        if (arguments.length > 1 || value === undefined || value !== listed?.items)
            return writeJson.call(this, value, replacer, space);
        if (listedText.items === value) return listedText.text;
        listed.texts ??= value.map((item) => writeJson(item));
        // As the engine writes an array of them.
        Object.assign(listedText, { items: value, text: `[${listed.texts.join(",")}]` });
        return listedText.text;
    },
}.stringify;

function itemOf(nudge) {
    const run = session.runs.get(nudge.variantId);
    const status = run?.isShown ? "visible" : "active";
    return { id: nudge.variantId, status, step: currentStepOf(nudge, run), title: nudge.title };
}

const getAllLumivo = () =>
    list().map(({ id, step, title }) => ({ variantId: id, title, lifeCycleState: { currentStep: step } }));

// ---- Debug sessions -------------------------------------------------------------------------------------------------

/** Only a change is reported, since the native side starts a browse session at every "true". */
function reportTestUser() {
    if (session.isTestUser === project.isTestUser) return;
    onTestUserStateLoaded(project.isTestUser);
    session.isTestUser = project.isTestUser;
}

/** Handlers run side by side, so a hide and a show sent together could overtake each other. */
let toolbarCalls = Promise.resolve();

function syncToolbar() {
    toolbarCalls = toolbarCalls.then(() => {
        if (session?.preview) return callNative("showDebugToolbar");
        if (session && !session.isTestUser) return callNative("hideDebugToolbar");
    });
}

/** The nudge waits for its real trigger on its real screens, but meets a user who has never seen it. */
function startPreview(nudge) {
    closeAll();
    cancelDelays();
    if (!session.preview) syncToolbar();
    session.preview = { nudge, record: {}, isTriggered: false, hasAnchor: false, bypassesThrottles: false };
    session.spent.delete(nudge.variantId);
    session.mustLookAround = true;
}

function restartPreview() {
    if (!session.preview) return;
    const { nudge, bypassesThrottles } = session.preview;
    startPreview(nudge);
    session.preview.bypassesThrottles = bypassesThrottles;
}

function stopPreview() {
    if (!session.preview) return;
    closeAll();
    session.spent.add(session.preview.nudge.variantId);
    session.preview = null;
    session.mustLookAround = true;
    simulationActions.updateSimulationContext("[]"); // an array clears the context
    syncToolbar();
}

/** With no preview to show, the debug tools offer their list of nudges. */
function startBrowsing() {
    if (!session.preview) simulationActions.updateSimulationContext("[]");
}

/** A trigger that the test user fires by hand for one nudge. It skips the trigger's filters and nothing else. */
function sendDirectedTrigger({ variantId }, { trigger, source }) {
    session.due.add(variantId);
    if (session.preview && trigger) {
        session.preview.lastTriggerEvent = { type: "directed", nudgeId: variantId, trigger, source };
    }
}

/** There are no throttles to bypass; the flag is kept so that the debug tools' switch shows the truth. */
function toggleBypassCustomThrottles() {
    if (session.preview) session.preview.bypassesThrottles = !session.preview.bypassesThrottles;
}

/** The nudge as the user meets it: a run keeps its own steps across a refresh. */
const previewedNudge = ({ nudge }) =>
    session.runs.get(nudge.variantId)?.nudge ?? nudgeWith("variantId", nudge.variantId) ?? nudge;

function lookForPreviewAnchor(preview) {
    const nudge = previewedNudge(preview);
    lookFor(anchorOf(nudge, currentStepOf(nudge)), (isVisible) => (preview.hasAnchor = isVisible));
}

function endUser() {
    const { platform, country, language, version, device_model, os_name: os } = parseObject(nudgeServices.enrichUser());
    return { platform, country, language: host.locale ?? language, version, device_model, os, ...login.user };
}

function simulationContext(preview) {
    const nudge = previewedNudge(preview);
    const index = currentStepOf(nudge);
    const isAnchorableStep = anchorOf(nudge, index) !== undefined;
    // A card may hide the very element that it replaces.
    const isCardUp = nudge.steps[index].formFactor.type === "card" && session.runs.get(nudge.variantId)?.isShown;
    return {
        simulatedNudge: nudge,
        currentStepIndex: index,
        lastTriggerEvent: preview.lastTriggerEvent,
        lastEvent: preview.lastEvent,
        passesCooldown: !isRetired(nudge),
        passesSnoozedConditions: !isSnoozed(nudge),
        passesPageTargeting: isTargeted(nudge),
        passesPinnedElement: !isAnchorableStep || isCardUp || preview.hasAnchor,
        shouldTemporarilyHide: isHiddenHere(nudge),
        passesTriggerMatch: preview.isTriggered || nudge.triggerConfig.type === "immediately",
        passesClickedElement: preview.isTriggered || nudge.triggerConfig.type !== "element_clicked",
        isAnchorableStep,
        passesCustomThrottles: true,
        bypassCustomThrottles: preview.bypassesThrottles,
        screen: host.screen,
        endUser: endUser(),
    };
}

function publishSimulationContext() {
    const json = JSON.stringify(simulationContext(session.preview));
    if (json !== session.preview.published) simulationActions.updateSimulationContext(json);
    session.preview.published = json;
}

// ---- Placing pins and tooltips --------------------------------------------------------------------------------------

const TARGET_GAP = 14; // room for the 12-point arrow
const SCREEN_MARGIN = 8;
const ARROW_INSET = 22; // keeps a straight arrow clear of the rounded corners

/** The sides to try, in order, for each position that may be asked for. */
const SIDE_ORDERS = {
    auto: ["bottom", "top", "right", "left"],
    top: ["top", "bottom", "right", "left"],
    bottom: ["bottom", "top", "right", "left"],
    left: ["left", "right", "bottom", "top"],
    right: ["right", "left", "bottom", "top"],
};

/**
 * One direction of the problem. The screen's "width" and "height" are its far edges. `arrowHalf` is half of the
 * pointer's frame, which is 24 by 12 on every side.
 */
function axesOf(target, nudge, screen) {
    const axis = (at, size, before, after, arrowHalf) => ({
        at, before, after, arrowHalf, size: nudge[size],
        start: target[at], end: target[at] + target[size], min: screen[at], max: screen[size],
    });
    return [axis("x", "width", "left", "right", 12), axis("y", "height", "top", "bottom", 6)];
}

function keepOnScreen(origin, { size, min, max }) {
    const margin = clamp((max - min - size) / 2, 0, SCREEN_MARGIN);
    return Math.round(clamp(origin, min + margin, max - margin - size));
}

/** The first side with room for the nudge, or else the one that lacks the least. */
function chooseSide(position, axes) {
    const options = (lookUp(SIDE_ORDERS, position) ?? SIDE_ORDERS.auto).map((side) => {
        const [main, cross] = side === "left" || side === "right" ? axes : [axes[1], axes[0]];
        const room = side === main.before ? main.start - main.min : main.max - main.end;
        return { side, main, cross, spare: room - main.size - TARGET_GAP - SCREEN_MARGIN };
    });
    return options.find(({ spare }) => spare >= 0) ?? options.sort((a, b) => b.spare - a.spare)[0];
}

function alignedOrigin({ before, after, start, end, size }, alignment) {
    if (alignment === before) return start;
    return alignment === after ? end - size : (start + end - size) / 2;
}

/**
 * Along the target, as aligned and on screen. Where the screen's margin then keeps the arrow from the target's centre,
 * as beside a small target near the screen's side, the nudge goes into the margin as far as the arrow needs.
 */
function alongTarget(cross, alignment) {
    const { start, end, size, min, max } = cross;
    const kept = keepOnScreen(alignedOrigin(cross, alignment), cross);
    const centre = (start + end) / 2;
    const inset = Math.min(ARROW_INSET, size / 2);
    const reaching = clamp(kept, centre + inset - size, centre - inset);
    const lowest = kept <= min + SCREEN_MARGIN ? Math.min(min, kept) : kept;
    const highest = kept >= max - SCREEN_MARGIN - size ? Math.max(max - size, kept) : kept;
    return Math.round(clamp(reaching, lowest, highest));
}

/**
 * The arrow point is the origin of the pointer's frame along the nudge's edge; the native side moves an exact 0. The
 * middle of that frame is the arrow's tip, which points at the target's centre wherever the nudge's edge reaches it. Near
 * a corner the native side slants the arrow, so that its base stays off the rounded corner.
 */
function arrowOffset({ start, end, size, arrowHalf }, origin) {
    return Math.round(clamp((start + end) / 2 - origin, 0, size) - arrowHalf) || 1;
}

async function position(target, nudge, screen, askedSide, alignment) {
    const axes = axesOf(target, nudge, screen);
    const { side, main, cross } = chooseSide(askedSide, axes);
    const beside = side === main.before ? main.start - TARGET_GAP - main.size : main.end + TARGET_GAP;
    const along = alongTarget(cross, alignment);
    return {
        [main.at]: keepOnScreen(beside, main),
        [cross.at]: along,
        placement: side,
        arrow: { [main.at]: 0, [cross.at]: arrowOffset(cross, along) },
        isHidden: axes.some(({ start, end, min, max }) => end <= min || start >= max),
    };
}

// ---- What the native side calls -------------------------------------------------------------------------------------

const engagement = {
    init,
    boot: bootEntry,
    shutdown: endingEntry(shutdown),
    enable: entry(enable),
    disable: endingEntry(disable),
    refresh: sessionEntry(refresh),
    setAutoRefreshInterval: inOrder(setAutoRefreshInterval),
    setThemeMode: entry(setThemeMode),
    forwardEvent: loadedEntry(forwardEvent),
    addCallback: inOrder((key, callback) => void callbacks.set(key, callback)),
    updateLanguage: entry((locale) => (host.locale = locale)),
    _setUserProperties: entry((properties) => login && (login.user.user_properties = properties)),
    _startNudgeDebug: linkEntry(({ nudge }) => withNudge("variantId", nudge.variantId, startPreview)),
    qv: {
        list,
        getAllLumivo,
        show: loadedEntry((key, index) => withNudge("flagKey", key, (nudge) => force(nudge, index))),
        reset: loadedEntry((key, index) => withNudge("flagKey", key, (nudge) => reset(nudge, index))),
        closeAll: loadedEntry(closeAll),
    },
    _: {
        messageBus: { publish: loadedEntry(publish) },
        services: { linkExecutable: (_, action, forceNewTab) => openLink(action, forceNewTab) },
    },
};

const nudgeActions = {
    determineAction,
    execNudgeAction: sessionEntry(execNudgeAction),
    updateSurveyResponse: sessionEntry(updateSurveyResponse),
    handleLinkTap: sessionEntry(handleLinkTap),
    dismissNudge: entry(dismissNudge),
    closeNudge: sessionEntry(closeNudge),
    stepViewed: sessionEntry(stepViewed),
    startDebugSessionBrowse: sessionEntry(startBrowsing),
    restartDebugSession: sessionEntry(restartPreview),
    stopDebugSession: sessionEntry(stopPreview),
    sendDirectedTrigger: loadedEntry(sendDirectedTrigger),
    forceTriggerSingleNudge: loadedEntry(({ variantId }) => withNudge("variantId", variantId, force)),
    toggleBypassCustomThrottles: sessionEntry(toggleBypassCustomThrottles),
};

Object.assign(globalThis, {
    window: globalThis,
    engagement,
    nudgeActions,
    onNativeMessage,
    pinPositioning: { position },
    locationActions: { setLocation: entry(setLocation) },
    shareLinkActions: { handleShareLink: linkEntry((key) => withNudge("flagKey", key, force)) },
    viewHierarchyMutationActions: { publishViewHierarchyMutation: sessionEntry(() => (session.mustLookAround = true)) },
});
