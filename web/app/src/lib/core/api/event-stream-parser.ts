/** One Server-Sent Event handed to the caller. */
export interface StreamEvent {
  /** The `event:` name, "message" when the event named none. */
  event: string;
  /** The joined `data:` lines, parsed as JSON when they are JSON. */
  data: unknown;
  /** The last event id seen so far on the stream. */
  lastEventId: string | undefined;
}

/**
 * Incremental parser of an event stream's text: line endings `\r\n` and `\r`
 * count as `\n`, a blank line ends an event, and an event without data is not
 * handed on. `id:` and `retry:` are remembered for reconnecting.
 */
export class EventStreamParser {
  lastEventId: string | undefined;
  retryMs: number | undefined;
  private buffer = "";
  private data: string[] = [];
  private eventName = "";

  constructor(private readonly onEvent: (event: StreamEvent) => void) {}

  push(chunk: string): void {
    // A trailing "\r" may be the first half of "\r\n": wait for the next chunk.
    let text = this.buffer + chunk;
    this.buffer = "";
    if (text.endsWith("\r")) {
      this.buffer = "\r";
      text = text.slice(0, -1);
    }
    const lines = text.replace(/\r\n?/g, "\n").split("\n");
    this.buffer = lines.pop()! + this.buffer;
    for (const line of lines) this.line(line);
  }

  /** The connection ended: a line ended by a final "\r" counts, an unfinished event is dropped. */
  finish(): void {
    if (this.buffer.endsWith("\r")) this.line(this.buffer.slice(0, -1));
    this.buffer = "";
    this.data = [];
    this.eventName = "";
  }

  private line(line: string): void {
    if (line === "") return this.dispatch();
    if (line.startsWith(":")) return;
    const colon = line.indexOf(":");
    const field = colon < 0 ? line : line.slice(0, colon);
    let value = colon < 0 ? "" : line.slice(colon + 1);
    if (value.startsWith(" ")) value = value.slice(1);
    if (field === "data") this.data.push(value);
    else if (field === "event") this.eventName = value;
    else if (field === "id" && !value.includes("\0")) this.lastEventId = value;
    else if (field === "retry" && /^\d+$/.test(value)) this.retryMs = Number(value);
  }

  private dispatch(): void {
    const data = this.data;
    const event = this.eventName || "message";
    this.data = [];
    this.eventName = "";
    if (data.length === 0) return;
    const text = data.join("\n");
    let parsed: unknown = text;
    try {
      parsed = JSON.parse(text);
    } catch {
      // Not JSON: the text itself is the data.
    }
    this.onEvent({ event, data: parsed, lastEventId: this.lastEventId });
  }
}
