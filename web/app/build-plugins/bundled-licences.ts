import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { dirname, join, sep } from 'node:path';
import type { Plugin } from 'vite';

type BundledPackage = { name: string; version: string; licence: string; text: string };

const LICENCE_FILE = /^(licen[cs]e|copying|notice)(\.|-|$)/i;

/** The package folder that holds a bundled module, or null for the application's own code. */
function packageRootOf(moduleId: string): string | null {
  const path = moduleId.replace(/^\0/, '').split('?')[0] ?? '';
  const marker = `${sep}node_modules${sep}`;
  const at = path.lastIndexOf(marker);
  if (at < 0) return null;
  const rest = path.slice(at + marker.length).split(sep);
  const depth = rest[0]?.startsWith('@') ? 2 : 1;
  return path.slice(0, at + marker.length) + rest.slice(0, depth).join(sep);
}

function describePackage(root: string): BundledPackage | null {
  const manifestPath = join(root, 'package.json');
  if (!existsSync(manifestPath)) return null;
  const manifest = JSON.parse(readFileSync(manifestPath, 'utf8')) as {
    name?: string; version?: string; license?: string | { type?: string };
  };
  const files = readdirSync(root).filter((file) => LICENCE_FILE.test(file)).sort();
  const text = files.map((file) => readFileSync(join(root, file), 'utf8').trim()).join('\n\n');
  const licence = typeof manifest.license === 'string' ? manifest.license : manifest.license?.type ?? 'UNKNOWN';
  return { name: manifest.name ?? root, version: manifest.version ?? '', licence, text };
}

/**
 * Writes `licences.txt` beside the build output: the licence text of every
 * third-party package whose code ends up in the bundle.
 */
export function bundledLicences(): Plugin {
  return {
    name: 'morvantile-bundled-licences',
    apply: 'build',
    generateBundle(_options, bundle) {
      const roots = new Set<string>();
      for (const output of Object.values(bundle)) {
        if (output.type !== 'chunk') continue;
        for (const id of Object.keys(output.modules)) {
          const root = packageRootOf(id);
          if (root) roots.add(root);
        }
      }
      const packages = new Map<string, BundledPackage>();
      for (const root of roots) {
        const described = describePackage(root) ?? describePackage(dirname(root));
        if (described) packages.set(`${described.name}@${described.version}`, described);
      }
      const sections = [...packages.values()]
        .sort((a, b) => a.name.localeCompare(b.name))
        .map((p) => `${p.name} ${p.version} (${p.licence})\n\n${p.text || `Licensed under ${p.licence}.`}`);
      this.emitFile({
        type: 'asset',
        fileName: 'licences.txt',
        source: `Morvantile includes the following third-party software.\n\n${'='.repeat(72)}\n\n${sections.join(`\n\n${'='.repeat(72)}\n\n`)}\n`,
      });
    },
  };
}
