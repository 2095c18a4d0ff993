package vantor.android.membership;

import java.util.Date;
import java.util.List;

import vantor.android.service.MemberLookup;

/** One community, by id. A removed community answers its manager with CommunityNotFoundException. */
public final class Community {
    private final String communityId;

    public Community(String communityId) {
        this.communityId = communityId;
    }

    public String getCommunityId() { return communityId; }
    public Date getCreationDate() { return MemberLookup.get().creationDate(communityId); }
    public CommunityProfile getProfile() { return MemberLookup.get().communityProfileOf(communityId); }
    public String getManagerId() { return MemberLookup.get().managerOf(communityId); }
    public ChangeCommunityManagerCommand changeManager(Member member) { return new ChangeCommunityManagerCommand(this, member); }
    public AddCommunityMembersCommand addMembers(List<Object> members) { return new AddCommunityMembersCommand(this, members); }
    public RemoveCommunityMembersCommand removeMembers(List<Object> members) { return new RemoveCommunityMembersCommand(this, members); }
    public FindCommunityMembersCommand findMembers() { return new FindCommunityMembersCommand(this); }
    public RemoveCommunityCommand remove() { return new RemoveCommunityCommand(this); }
    public LeaveCommunityCommand leave() { return new LeaveCommunityCommand(this); }
    public UpdateCommunityProfileCommand updateProfile(CommunityProfile profile) { return new UpdateCommunityProfileCommand(this, profile); }

    @Override
    public boolean equals(Object o) {
        return o instanceof Community && ((Community) o).communityId.equals(communityId);
    }

    @Override
    public int hashCode() { return communityId.hashCode(); }

    @Override
    public String toString() { return "Community{" + communityId + "}"; }
}
