import { LegalFrame } from '../legal/LegalFrame';

export default function Terms() {
  return (
    <LegalFrame title="Terms of Service" updated="December 18, 2026">
      <p>Morvantile is a personal workspace. You keep the rights to everything you put into it: notes, files, diagrams, records and chats.</p>
      <h2>Your account</h2>
      <p>You sign in with a link sent to your e-mail address. Keep access to that address safe: whoever can read its mail can sign in as you.</p>
      <h2>Fair use</h2>
      <p>Do not use Morvantile to break the law, to harm others, or to overload the service that runs it.</p>
      <h2>Ending</h2>
      <p>You can export your data and delete your account at any time from the account page. Deleting the account removes everything in it and cannot be undone.</p>
      <h2>No warranty</h2>
      <p>Morvantile is provided as it is. Keep your own copies of anything you cannot afford to lose; the export is there for that.</p>
    </LegalFrame>
  );
}
