export default () => 'notes page';
