package vantor.android.membership;

import vantor.android.VantorException;

public class CommunityNotFoundException extends VantorException {
    public CommunityNotFoundException(String message) {
        super(message);
    }
}
