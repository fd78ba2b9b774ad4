// Makes an executable script the user's default handler for some URL schemes
// inside a test's own XDG folders, the way a desktop environment records a
// default browser: a desktop entry plus mimeapps.list.
import { chmod, mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';

export async function installDefaultUrlHandler({ dataHome, configHome }, { id, name, script, schemes }) {
  await chmod(script, 0o755);
  const applications = path.join(dataHome, 'applications');
  await mkdir(applications, { recursive: true });
  await writeFile(
    path.join(applications, `${id}.desktop`),
    [
      '[Desktop Entry]',
      'Type=Application',
      `Name=${name}`,
      `Exec=${script} %u`,
      'NoDisplay=true',
      `MimeType=${schemes.map((s) => `x-scheme-handler/${s};`).join('')}`,
      '',
    ].join('\n'),
  );
  await mkdir(configHome, { recursive: true });
  await writeFile(
    path.join(configHome, 'mimeapps.list'),
    ['[Default Applications]', ...schemes.map((s) => `x-scheme-handler/${s}=${id}.desktop`), ''].join('\n'),
  );
}
