package vantor.android.takeover;

public class TakeoverWebviewApiResourcesMissingException extends TakeoverWebviewException {
    public TakeoverWebviewApiResourcesMissingException(String message) {
        super(message);
    }
}
