import { LegalFrame } from '../legal/LegalFrame';

export default function Privacy() {
  return (
    <LegalFrame title="Privacy Policy" updated="December 18, 2026">
      <p>Morvantile stores what you put into it so that you can use it on your devices. Nothing is sold or shared for advertising.</p>
      <h2>What we collect</h2>
      <p>Your e-mail address, the content you create, and your settings. To keep the service working we also record which kinds of pages load, how fast they load and which errors occur. Those records name route patterns, never the ids or contents of your entries.</p>
      <h2>Who processes it</h2>
      <p>The service that runs your Morvantile and, when you use the assistant with an outside model, the provider of that model for the messages you send it.</p>
      <h2>How it is protected</h2>
      <p>Connections are encrypted, sign-in links work once and expire after 15 minutes, and on the desktop the session key is kept in your system keychain.</p>
      <h2>Your choices</h2>
      <p>Export everything from the account page at any time, or delete the account and all that is in it.</p>
    </LegalFrame>
  );
}
