import { describe, expect, it } from "vitest";
import { withoutComments, inlinePieces } from "./dialect-inline";
import { renderMarkdown } from "./render-markdown";

// The sanitiser needs a real browser; the preview's page tests run it there.
const html = renderMarkdown;

describe("highlights", () => {
  it.each([
    ["a plain highlight", "a ==b c== d", [{ kind: "highlight", colour: null, text: "b c" }]],
    ["a green one", "==🟢go==", [{ kind: "highlight", colour: "green", text: "go" }]],
    ["spaces on both sides are none", "a == b == c", []],
    ["=== is none", "a ===b=== c", []],
    ["closing after a blank line is none", "==a\n\nb==", []],
    ["an escaped opening is none", "\\==a==", []],
  ] as const)("%s", (_name, text, expected) => {
    expect(inlinePieces(text).filter((piece) => piece.kind === "highlight")).toEqual(expected);
  });

  it("marks in code stay code", () => {
    expect(html("`==a==`")).toContain("<code>==a==</code>");
  });
});

describe("comments", () => {
  it.each([
    ["are left out", "a %%hidden%% b", "a  b"],
    ["may span lines", "a %%x\ny%% b", "a  b"],
    ["an unclosed one is text", "a %% b", "a %% b"],
    ["inside a code span they stay", "`%%x%%` y", "`%%x%%` y"],
  ])("%s", (_name, text, expected) => expect(withoutComments(text)).toBe(expected));
});

describe("blocks", () => {
  it("tables, task lists and strikethrough", () => {
    const out = html("| a | b |\n| - | - |\n| 1 | ~~2~~ |\n\n- [x] done\n- [ ] open");
    expect(out).toContain("<th>a</th>");
    expect(out).toContain("<td><del>2</del></td>");
    expect(out).toMatch(/<input type="checkbox" disabled checked>\s*done/);
  });

  it("a folded WARNING callout with a title; an unlisted type is a note titled with it", () => {
    expect(html("> [!WARNING]- Mind the gap\n> body")).toMatch(/<details class="note-callout" data-callout="warning"><summary class="note-callout-title">Mind the gap<\/summary>/);
    expect(html("> [!ponder]\n> x")).toContain('data-callout="note"><div class="note-callout-title">Ponder</div>');
    expect(html("> [!faq]+\n> x")).toMatch(/<details class="note-callout" data-callout="question" open>/);
  });

  it("an image sized 9000 by 20 shows 4096 by 20", () => {
    expect(html("![cat|9000x20](https://example.org/cat.png)")).toContain('alt="cat" width="4096" height="20"');
  });

  it("a mention with an alias is a mention, not a link", () => {
    expect(html("see @[0b7e3c1a-5d2f-4e8a-9c1b-2f3a4b5c6d7e|plan] now")).toContain('data-note-id="0b7e3c1a-5d2f-4e8a-9c1b-2f3a4b5c6d7e" data-alias="plan">@plan</a>');
  });

  it("headings carry their slug as id; math and diagrams become placeholders", () => {
    expect(html("## Été à Paris!")).toContain('<h2 id="ete-a-paris">');
    expect(html("$$\nx^2\n$$")).toContain('<div class="note-math note-math-block">x^2</div>');
    expect(html("so $a+b$ here")).toContain('<span class="note-math">a+b</span>');
    expect(html("```mermaid\ngraph TD; A-->B\n```")).toContain('class="note-mermaid"');
  });
});

describe("hostile notes", () => {
  it.each([
    ["a script tag", "<script>alert(1)</script>"],
    ["an image with onerror", '<img src=x onerror="alert(1)">'],
    ["a script link", "[click](javascript:alert(1))"],
    ["a frame", '<iframe src="javascript:alert(1)"></iframe>'],
    ["an svg with onload", '<svg onload="alert(1)"></svg>'],
    ["an autolink to script", "<javascript:alert(1)>"],
    ["an image with a script address", "![x](javascript:alert(1))"],
    ["a mention with markup in its alias", '@[0b7e3c1a-5d2f-4e8a-9c1b-2f3a4b5c6d7e|<img src=x onerror=alert(1)>]'],
  ])("%s runs nothing", (_name, body) => {
    const container = document.createElement("div");
    container.innerHTML = html(body);
    expect(container.querySelector("script, iframe, svg, img[onerror], [onload]")).toBeNull();
    for (const element of container.querySelectorAll("[href], [src]")) {
      expect(`${element.getAttribute("href") ?? ""}${element.getAttribute("src") ?? ""}`).not.toMatch(/javascript:/i);
    }
  });
});

describe("marks in the editor", () => {
  it("finds highlights with their colours and comments by offset", async () => {
    const { highlightRanges, commentRanges } = await import("./dialect-inline");
    expect(highlightRanges("a ==🔵sky== b ==x==")).toEqual([{ from: 2, to: 11, colour: "blue" }, { from: 14, to: 19, colour: null }]);
    expect(commentRanges("a %%b%% c %%d")).toEqual([{ from: 2, to: 7 }]);
  });
});
