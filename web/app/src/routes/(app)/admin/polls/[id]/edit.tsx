import { useRouteParams } from '../../../../../main/routing/RouteView';
import { EditPollPage } from '../../../../../polls/PollFormPage';

export default function EditPollRoute() {
  const params = useRouteParams();
  return <EditPollPage id={params().id!} />;
}
