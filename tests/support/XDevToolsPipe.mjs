// The DevTools protocol over Chromium's pipe (--remote-debugging-pipe):
// NUL-terminated JSON messages on the child's descriptors 3 and 4. Nothing is
// downloaded; Debian's chromium is used as installed.
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

/** Headless Chromium with a new empty profile under folder. A page left is
    closed, not kept in the back-forward cache, so its connections end as a
    closed tab's do. */
export function startChromium(folder) {
    const profile = fs.mkdtempSync(path.join(folder, "profile-"));
    return spawn("chromium", ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                              "--disable-background-networking", "--disable-component-update", "--disable-sync",
                              "--disable-features=BackForwardCache", "--user-data-dir=" + profile, "--remote-debugging-pipe", "about:blank"],
                 { stdio: ["ignore", "ignore", "ignore", "pipe", "pipe"] });
}

/** A pause of ms milliseconds. */
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/** Ends a browser walk: text printed as its last line, the browser (if one
    started) killed, the program ended with code. */
export function endBrowserWalk(chrome, code, text) {
    process.stdout.write(text + "\n");
    try { chrome.kill("SIGKILL"); } catch (e) {}
    process.exit(code);
}

export class Cdp {
    constructor(proc) {
        this.out = proc.stdio[3];
        this.nextId = 1;
        this.pending = new Map();
        this.listeners = [];
        let buffer = "";
        proc.stdio[4].on("data", (chunk) => {
            buffer += chunk.toString("utf8");
            let end;
            while ((end = buffer.indexOf("\0")) >= 0) {
                const message = JSON.parse(buffer.slice(0, end));
                buffer = buffer.slice(end + 1);
                if (message.id && this.pending.has(message.id)) {
                    const { resolve, reject } = this.pending.get(message.id);
                    this.pending.delete(message.id);
                    message.error ? reject(new Error(JSON.stringify(message.error))) : resolve(message.result);
                } else
                    for (const l of this.listeners.slice()) l(message);
            }
        });
    }
    send(method, params = {}, sessionId = undefined) {
        const id = this.nextId++;
        this.out.write(JSON.stringify({ id, method, params, sessionId }) + "\0");
        return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
    }
    /** A new tab, attached, with Page and Runtime enabled; its session id. */
    async openPage(width = 1280, height = 900) {
        const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
        const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
        await this.send("Page.enable", {}, sessionId);
        await this.send("Runtime.enable", {}, sessionId);
        await this.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: 1, mobile: false }, sessionId);
        return sessionId;
    }
    once(method, timeoutMs = 15000) {
        return new Promise((resolve, reject) => {
            const timer = setTimeout(() => { this.listeners = this.listeners.filter((x) => x !== l); reject(new Error("no " + method)); }, timeoutMs);
            const l = (m) => { if (m.method === method) { clearTimeout(timer); this.listeners = this.listeners.filter((x) => x !== l); resolve(m.params); } };
            this.listeners.push(l);
        });
    }
}


/** A new tab of cdp (Cdp.openPage) watched for alerts: an alert holds the
    page, so it is taken down at once and its message kept in alerts.
    Gives { page, evaluate, alerts }: page sends a method to the tab,
    evaluate gives an expression's value (undefined when it throws). */
export async function openWatchedPage(cdp, width, height) {
    const session = await cdp.openPage(width, height);
    const page = (method, params) => cdp.send(method, params, session);
    const alerts = [];
    cdp.listeners.push((m) => {
        if (m.method === "Page.javascriptDialogOpening" && m.sessionId === session) {
            alerts.push(m.params.message);
            page("Page.handleJavaScriptDialog", { accept: true });
        }
    });
    const evaluate = async (expression) => {
        const r = await page("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
        return r.exceptionDetails ? undefined : r.result.value;
    };
    return { page, evaluate, alerts };
}
