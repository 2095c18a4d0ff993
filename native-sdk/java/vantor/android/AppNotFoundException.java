package vantor.android;

public class AppNotFoundException extends VantorException {
    public AppNotFoundException(String message) {
        super(message);
    }
}
