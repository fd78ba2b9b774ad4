/**
 * Note Markdown to HTML for the read-only preview: CommonMark with tables,
 * task lists and strikethrough (the Lezer parser the editor uses), plus
 * mentions, highlights, comments, callouts, sized images, math and Mermaid
 * blocks. Raw HTML in a note is shown as text, never as markup; math and
 * diagrams become placeholders that the preview typesets on demand. The
 * result still goes through the sanitiser before it reaches the page.
 */
import type { SyntaxNode } from "@lezer/common";
import { GFM, parser as commonMark } from "@lezer/markdown";
import { headingSlug } from "../links/mentions";
import { inlinePieces, withoutComments } from "./dialect-inline";

const parser = commonMark.configure(GFM);

const CALLOUT_TYPES = ["note", "abstract", "info", "todo", "tip", "success", "question", "warning", "failure", "danger", "bug", "example", "quote"];
const CALLOUT_ALIASES: Record<string, string> = {
  summary: "abstract", tldr: "abstract", hint: "tip", important: "tip", check: "success", done: "success",
  help: "question", faq: "question", caution: "warning", attention: "warning", fail: "failure", missing: "failure",
  error: "danger", cite: "quote",
};

export const escapeHtml = (text: string) =>
  text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;").replace(/'/g, "&#39;");

export function calloutType(typed: string): string {
  const lower = typed.toLowerCase();
  return CALLOUT_TYPES.includes(lower) ? lower : CALLOUT_ALIASES[lower] ?? "note";
}

/** The displayed size an image's alt text asks for (`alt|300` or `alt|300x200`), each clamped to 1..4096. */
export function imageSize(alt: string): { alt: string; width?: number; height?: number } {
  const match = /\|(\d{1,5})(?:x(\d{1,5}))?$/.exec(alt);
  if (!match) return { alt };
  const clamp = (value: string) => Math.max(1, Math.min(4096, Number(value)));
  return { alt: alt.slice(0, match.index), width: clamp(match[1]!), ...(match[2] ? { height: clamp(match[2]) } : {}) };
}

/** Addresses a note may link to: web and mail addresses, and ones within the application. */
export function safeAddress(url: string, image = false): string | null {
  const trimmed = url.trim();
  if (/^(?:https?:|mailto:)/i.test(trimmed) && !image) return trimmed;
  if (/^https?:/i.test(trimmed)) return trimmed;
  if (image && /^data:image\/(?:png|gif|jpe?g|webp);/i.test(trimmed)) return trimmed;
  if (/^(?:[/#?.]|[^:/?#]+(?:[/?#]|$))/.test(trimmed)) return trimmed;
  return null;
}

const MARKS = new Set(["HeaderMark", "EmphasisMark", "CodeMark", "QuoteMark", "ListMark", "LinkMark", "TableDelimiter", "StrikethroughMark", "TaskMarker", "CodeInfo", "URL", "LinkTitle", "LinkLabel"]);

function inlineHtml(text: string): string {
  return inlinePieces(text).map((piece) => {
    switch (piece.kind) {
      case "text": return escapeHtml(piece.text);
      case "highlight": return `<mark class="note-highlight${piece.colour ? ` note-highlight-${piece.colour}` : ""}">${escapeHtml(piece.text)}</mark>`;
      case "math": return `<span class="note-math">${escapeHtml(piece.tex)}</span>`;
      case "mention": {
        const attributes = [`data-note-id="${piece.target}"`];
        if (piece.heading) attributes.push(`data-heading="${escapeHtml(piece.heading)}"`);
        if (piece.blockId) attributes.push(`data-block-id="${escapeHtml(piece.blockId)}"`);
        if (piece.alias) attributes.push(`data-alias="${escapeHtml(piece.alias)}"`);
        return `<a class="note-mention" href="/notes/${piece.target}" ${attributes.join(" ")}>@${escapeHtml(piece.alias ?? "…")}</a>`;
      }
    }
  }).join("");
}

class Renderer {
  constructor(private readonly text: string) {}

  slice(node: SyntaxNode) {
    return this.text.slice(node.from, node.to);
  }

  /** The node's content: its children rendered, with the text between them. */
  inner(node: SyntaxNode, from = node.from, to = node.to): string {
    let out = "";
    let at = from;
    for (let child = node.firstChild; child; child = child.nextSibling) {
      if (child.to <= from || child.from >= to) continue;
      // `@[id…]` parses as a link without an address: it stays text, where mentions are read.
      if (child.name === "Link" && !child.getChild("URL") && this.text[child.from - 1] === "@") continue;
      out += inlineHtml(this.text.slice(at, child.from));
      out += this.node(child);
      at = child.to;
    }
    return out + inlineHtml(this.text.slice(at, to));
  }

  children(node: SyntaxNode): string {
    let out = "";
    for (let child = node.firstChild; child; child = child.nextSibling) out += this.node(child);
    return out;
  }

  node(node: SyntaxNode): string {
    const name = node.name;
    if (MARKS.has(name)) return "";
    const heading = /^(?:ATX|Setext)Heading(\d)$/.exec(name);
    if (heading) {
      const content = this.inner(node).trim();
      const plain = this.slice(node).replace(/^\s*#+\s*|\s+#+\s*$/g, "").split("\n")[0]!.trim();
      return `<h${heading[1]} id="${escapeHtml(headingSlug(plain))}">${content}</h${heading[1]}>`;
    }
    switch (name) {
      case "Document": return this.children(node);
      case "Paragraph": {
        const raw = this.slice(node);
        const block = /^\$\$([\s\S]+)\$\$$/.exec(raw.trim());
        if (block) return `<div class="note-math note-math-block">${escapeHtml(block[1]!.trim())}</div>`;
        return `<p>${this.inner(node)}</p>`;
      }
      case "Emphasis": return `<em>${this.inner(node)}</em>`;
      case "StrongEmphasis": return `<strong>${this.inner(node)}</strong>`;
      case "Strikethrough": return `<del>${this.inner(node)}</del>`;
      case "InlineCode": return `<code>${escapeHtml(this.slice(node).replace(/^`+|`+$/g, ""))}</code>`;
      case "Escape": return escapeHtml(this.slice(node).slice(1));
      case "Entity": return this.slice(node);
      case "HardBreak": return "<br>";
      case "HorizontalRule": return "<hr>";
      case "FencedCode": case "CodeBlock": return this.code(node);
      case "Blockquote": return this.quote(node);
      case "BulletList": return `<ul>${this.children(node)}</ul>`;
      case "OrderedList": return `<ol>${this.children(node)}</ol>`;
      case "ListItem": return `<li>${this.children(node)}</li>`;
      case "Task": {
        const done = /^\[[xX]\]/.test(this.slice(node));
        return `<input type="checkbox" disabled${done ? " checked" : ""}> ${this.inner(node)}`;
      }
      case "Link": return this.link(node);
      case "Image": return this.image(node);
      case "Autolink": {
        const url = this.slice(node).slice(1, -1);
        const address = safeAddress(url);
        return address === null ? escapeHtml(url) : `<a href="${escapeHtml(address)}">${escapeHtml(url)}</a>`;
      }
      case "Table": return `<table>${this.children(node)}</table>`;
      case "TableHeader": return `<thead><tr>${this.cells(node, "th")}</tr></thead>`;
      case "TableRow": return `<tr>${this.cells(node, "td")}</tr>`;
      default:
        // Raw HTML and anything unknown shows as its text.
        return escapeHtml(this.slice(node));
    }
  }

  cells(node: SyntaxNode, tag: "th" | "td"): string {
    let out = "";
    for (let child = node.firstChild; child; child = child.nextSibling) {
      if (child.name === "TableCell") out += `<${tag}>${this.inner(child)}</${tag}>`;
    }
    return out;
  }

  code(node: SyntaxNode): string {
    const info = node.getChild("CodeInfo");
    const language = info ? this.slice(info).trim().split(/\s/)[0]! : "";
    const body = node.getChild("CodeText");
    const source = body ? this.slice(body) : node.name === "CodeBlock" ? this.slice(node).replace(/^ {4}/gm, "") : "";
    if (language === "mermaid") return `<div class="note-mermaid"><pre><code>${escapeHtml(source)}</code></pre></div>`;
    return `<pre><code${language ? ` class="language-${escapeHtml(language)}"` : ""}>${escapeHtml(source)}</code></pre>`;
  }

  quote(node: SyntaxNode): string {
    const first = node.getChild("Paragraph");
    const callout = first ? /^\[!([A-Za-z0-9_-]{1,40})\]([+-]?)[ \t]*(.*)$/m.exec(this.slice(first).split("\n")[0]!) : null;
    if (!first || !callout) return `<blockquote>${this.children(node)}</blockquote>`;
    const [, typed, fold, title] = callout;
    const type = calloutType(typed!);
    const heading = title?.trim() ? inlineHtml(title.trim()) : escapeHtml(typed!.charAt(0).toUpperCase() + typed!.slice(1).toLowerCase());
    const firstLineEnd = this.text.indexOf("\n", first.from);
    let rest = firstLineEnd >= 0 && firstLineEnd < first.to ? `<p>${this.inner(first, firstLineEnd + 1, first.to)}</p>` : "";
    for (let child = first.nextSibling; child; child = child.nextSibling) rest += this.node(child);
    const body = `<div class="note-callout-body">${rest}</div>`;
    if (fold) {
      return `<details class="note-callout" data-callout="${type}"${fold === "+" ? " open" : ""}><summary class="note-callout-title">${heading}</summary>${body}</details>`;
    }
    return `<div class="note-callout" data-callout="${type}"><div class="note-callout-title">${heading}</div>${body}</div>`;
  }

  link(node: SyntaxNode): string {
    const url = node.getChild("URL");
    const marks = node.getChildren("LinkMark");
    const textEnd = marks[1]?.from ?? node.to;
    const content = this.inner(node, (marks[0]?.to ?? node.from), textEnd);
    const address = url ? safeAddress(this.slice(url)) : null;
    if (!url) return `[${content}]`;
    return address === null ? `<span class="note-unsafe-link">${content}</span>` : `<a href="${escapeHtml(address)}">${content}</a>`;
  }

  image(node: SyntaxNode): string {
    const url = node.getChild("URL");
    const marks = node.getChildren("LinkMark");
    const alt = this.text.slice(marks[0]?.to ?? node.from, marks[1]?.from ?? node.to);
    const size = imageSize(alt);
    const dimensions = `${size.width ? ` width="${size.width}"` : ""}${size.height ? ` height="${size.height}"` : ""}`;
    const address = url ? safeAddress(this.slice(url), true) : null;
    if (address === null) return `<span class="note-image-unavailable">${escapeHtml(size.alt ? `Image unavailable: ${size.alt}` : "Image unavailable")}</span>`;
    return `<img src="${escapeHtml(address)}" alt="${escapeHtml(size.alt)}"${dimensions} loading="lazy">`;
  }
}

export function renderMarkdown(body: string): string {
  const text = withoutComments(body);
  return new Renderer(text).node(parser.parse(text).topNode);
}
