// Main-thread load of a control page under a stream of values: the "Load"
// page (500 widgets, or the size RunWebRuntimeLoad.sh had the browser test
// lay out, 25 to a row) of the site the browser test lays out, fed N events a
// second through the real event stream (XDSPUpdate.php and its pipe) for D
// seconds. Reports the page's main-thread busy share from Chromium's
// Performance metrics (TaskDuration) and the time spent in the runtime's
// event handler (performance.now() around it), and, from a trace kept as
// ROOT/WebRuntimeLoad.trace.json, the layouts a second and the main thread's
// time per step of a frame. Goal: busy under 10 %, no layout per value.
//
// Run through RunWebRuntimeLoad.sh (a network namespace of its own).
// Usage: node WebRuntimeLoad.mjs ROOT [SECONDS=60] [EVENTS_PER_SECOND=50]
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { Cdp, startChromium } from "../../tests/support/XDevToolsPipe.mjs";

const [root, secondsArg, rateArg] = process.argv.slice(2);
const seconds = Number(secondsArg || 60);
const rate = Number(rateArg || 50);
const port = 8081;
const children = [];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// php-cli's workers outlive their master: the server runs as a process group
// of its own, which is ended whole.
const finish = (code) => {
    for (const c of children) { try { if (c.group) process.kill(-c.pid, "SIGKILL"); else c.kill("SIGKILL"); } catch (e) {} }
    process.exit(code);
};

/** Writes one line into every open event pipe of the box. */
function toPipes(line) {
    const folder = path.join(root, "tmp", "pipe");
    for (const name of fs.readdirSync(folder)) {
        if (!/^pipe\d+$/.test(name)) continue;
        let fd;
        try { fd = fs.openSync(path.join(folder, name), fs.constants.O_WRONLY | fs.constants.O_NONBLOCK); }
        catch (e) { continue; }
        try { fs.writeSync(fd, line + "\n"); } catch (e) {}
        fs.closeSync(fd);
    }
}

// A trace of the page's main thread, taken while the stream goes on after the
// measured window (tracing costs the page time of its own): what it spends
// its frames on, and whether a value still lays the page out.
const traceSeconds = 10;
const traceCategories = "devtools.timeline,disabled-by-default-devtools.timeline,blink,cc";

async function traced(cdp, during) {
    const events = [];
    const collect = (m) => { if (m.method === "Tracing.dataCollected") events.push(...m.params.value); };
    cdp.listeners.push(collect);
    await cdp.send("Tracing.start", { categories: traceCategories, transferMode: "ReportEvents" });
    await during();
    const complete = cdp.once("Tracing.tracingComplete", 30000);
    await cdp.send("Tracing.end");
    await complete;
    cdp.listeners = cdp.listeners.filter((l) => l !== collect);
    return events;
}

/** Per second of the trace: layouts, and the renderer main thread's
    milliseconds in the steps of a frame and in its tasks in all. A value
    text still lays out its own box; the objects a layout found dirty tell
    that from a value laying out the page. The thread's CPU time in its tasks
    is given beside: on a loaded machine the wall time of a task also holds
    the time the thread waited for its core, and a commit the time it waited
    for the compositor thread. */
function summarise(events, secs, frame) {
    // The page's own renderer: Chromium's other renderers (its top chrome,
    // spare ones) have main threads of the same name, and busy ones would
    // count as the page's.
    const renderers = new Set(events.filter((e) => e.ph === "M" && e.name === "thread_name" && e.args.name === "CrRendererMain")
                                    .map((e) => e.pid + ":" + e.tid));
    const ofPage = (e) => { const a = e.args || {}; return ((a.data && a.data.frame) || (a.beginData && a.beginData.frame)) === frame; };
    const main = new Set(events.filter((e) => renderers.has(e.pid + ":" + e.tid) && ofPage(e)).map((e) => e.pid + ":" + e.tid));
    if (main.size !== 1) throw new Error("the trace holds " + main.size + " renderer main threads of the page's frame, not one");
    const steps = ["Layout", "UpdateLayoutTree", "PrePaint", "Paint", "Layerize", "UpdateLayer", "Commit", "RunTask", "FunctionCall"];
    const ms = Object.fromEntries(steps.map((n) => [n, 0]));
    let layouts = 0, dirty = 0, cpu = 0, taskEnd = -Infinity;
    const tasks = events.filter((e) => main.has(e.pid + ":" + e.tid) && e.ph === "X").sort((a, b) => a.ts - b.ts || (b.dur || 0) - (a.dur || 0));
    for (const e of tasks) {
        // Only the outermost events: a nested one's time is its parent's.
        if (e.ts >= taskEnd) { cpu += (e.tdur || 0) / 1000; taskEnd = e.ts + (e.dur || 0); }
        if (!(e.name in ms)) continue;
        ms[e.name] += (e.dur || 0) / 1000;
        if (e.name === "Layout") { layouts++; dirty += (e.args && e.args.beginData && e.args.beginData.dirtyObjects) || 0; }
    }
    return { layoutsPerSecond: Number((layouts / secs).toFixed(2)), dirtyObjectsPerLayout: Number((dirty / Math.max(1, layouts)).toFixed(1)),
             mainThreadCpuPercent: Number((cpu / secs / 10).toFixed(2)),
             msPerSecond: Object.fromEntries(steps.map((n) => [n, Number((ms[n] / secs).toFixed(2))])) };
}

async function main() {
    const web = path.join(root, "www");
    const pageFile = fs.readdirSync(web).find((f) => f === "Load.html");
    if (!pageFile) throw new Error("no Load.html under " + web + ": run XWebRuntimeInBrowser once first");

    // The values the page shows: the DSP lines of its page in webserver.conf.
    const conf = fs.readFileSync(path.join(root, "conf", "webserver.conf"), "utf8");
    const index = Number(/XObjectList_(\d+)\.js/.exec(fs.readFileSync(path.join(web, pageFile), "utf8"))[1]);
    const lines = [...conf.matchAll(/<DSP ([^>]*)>/g)].map((m) => Object.fromEntries([...m[1].matchAll(/(\w+)="([^"]*)"/g)].map((a) => [a[1], a[2]])))
                                                     .filter((a) => a.PAGE.split(",").map((p) => Number(p.trim())).includes(index));

    const php = spawn("php", ["-S", `127.0.0.1:${port}`, "-t", web], { env: { ...process.env, PHP_CLI_SERVER_WORKERS: "4" }, stdio: "ignore",
                                                               detached: true });
    php.group = true;
    children.push(php);
    for (let i = 0; i < 100; i++) { try { if ((await fetch(`http://127.0.0.1:${port}/index.html`)).ok) break; } catch (e) {} await sleep(100); }

    const chrome = startChromium(root);
    children.push(chrome);
    const cdp = new Cdp(chrome);
    const session = await cdp.openPage(1300, 1100);
    const page = (m, p) => cdp.send(m, p, session);
    let alerts = 0;
    cdp.listeners.push((m) => { if (m.method === "Page.javascriptDialogOpening") { alerts++; page("Page.handleJavaScriptDialog", { accept: true }); } });
    await page("Performance.enable", { timeDomain: "timeTicks" });

    const loaded = cdp.once("Page.loadEventFired");
    await page("Page.navigate", { url: `http://127.0.0.1:${port}/${pageFile}` });
    await loaded;
    const frame = (await page("Page.getFrameTree")).frameTree.frame.id;

    // Time spent in the runtime's event handler, measured in the page.
    await page("Runtime.evaluate", { expression: `
        window.XbenchHandler = { ms: 0, events: 0 };
        const XbenchOriginal = XprocessServerEvent;
        XprocessServerEvent = function (e) { const t = performance.now(); XbenchOriginal(e); XbenchHandler.ms += performance.now() - t; XbenchHandler.events++; };` });
    await sleep(2500); // the event source opens 1 s after the load

    const metric = async (name) => (await page("Performance.getMetrics")).metrics.find((m) => m.name === name).value;
    let sent = 0, lastBeat = 0;
    const feed = async (ms) => {
        const from = Date.now(), first = sent;
        while (Date.now() - from < ms) {
            const due = first + Math.floor((Date.now() - from) / 1000 * rate);
            for (; sent < due; sent++) {
                const a = lines[(sent * 7919) % lines.length];
                const v = Math.floor(Math.random() * 100);
                toPipes(`<DSP DEV="${a.DEV}" NAME="${a.NAME}" MT="${a.MT}" MOD="${a.MOD}" CH="${a.CH}" AUX="${a.AUX}" PARAM="${a.PARAM}" V="${v}"/>`);
            }
            if (Date.now() - lastBeat >= 1000) { toPipes(`<HEARTBEAT DEV="${lines[0].DEV}"/>`); lastBeat = Date.now(); }
            await sleep(5);
        }
    };

    const busyStart = await metric("TaskDuration");
    const started = Date.now();
    await feed(seconds * 1000);
    const wall = (Date.now() - started) / 1000;
    const busy = (await metric("TaskDuration")) - busyStart;
    const handler = (await page("Runtime.evaluate", { expression: "XbenchHandler", returnByValue: true })).result.value;
    const widgets = (await page("Runtime.evaluate", { expression: "G_objectList.filter(e => e && e.started).length", returnByValue: true })).result.value;
    const sentMeasured = sent;
    const trace = await traced(cdp, () => feed(traceSeconds * 1000));
    const result = { widgets, seconds: Number(wall.toFixed(1)), eventsSent: sentMeasured, eventsHandled: handler.events,
                     mainThreadBusyPercent: Number((100 * busy / wall).toFixed(2)),
                     handlerPercent: Number((100 * handler.ms / 1000 / wall).toFixed(2)),
                     handlerMsPerEvent: Number((handler.ms / Math.max(1, handler.events)).toFixed(3)), alerts,
                     trace: summarise(trace, traceSeconds, frame) };
    fs.writeFileSync(path.join(root, "WebRuntimeLoad.trace.json"), JSON.stringify({ traceEvents: trace }));
    console.log(JSON.stringify(result));
    finish(result.mainThreadBusyPercent < 10 && alerts === 0 ? 0 : 1);
}

setTimeout(() => { console.log("timed out"); finish(3); }, (seconds + traceSeconds + 60) * 1000).unref();
main().catch((e) => { console.log(e.stack || String(e)); finish(2); });
